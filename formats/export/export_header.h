#pragma once
// The second header line of every exported OBJ and MTL file: the credit of
// the library that wrote it.

namespace tarvelle {

inline constexpr const char* ExportCreditLine = "# Exported by Trellim, the Tarvelle model library\n";

}  // namespace tarvelle
