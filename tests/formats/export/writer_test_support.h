#pragma once
// Shared by the writer tests: a fresh folder per test and the headers.

#include "tests/temp_folder_test.h"

namespace tarvelle::testing {

// Writer tests run in a folder of their own.
using WriterTest = TempFolderTest;

inline constexpr const char* ObjHeader = "# OBJ Waveform File\n# Exported by Trellim, the Tarvelle model library\n\n";
inline constexpr const char* MtlHeader = "# OBJ Model File\n# Exported by Trellim, the Tarvelle model library\n\n";

}  // namespace tarvelle::testing
