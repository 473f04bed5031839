#pragma once
// Qt aborts when it cannot reach the display; asking first lets a command
// fail, or fall back, with a plain message.

namespace tarvelle {

bool DisplayReachable();

}  // namespace tarvelle
