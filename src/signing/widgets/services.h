#pragma once

namespace kvx::signing::widgets {
// The signing commands of the main window ("keyEDS" ... "keyEDSZipAct"), the check "keyREDS"
// with its window, and the document editor's signing of its file.
void registerServices();
} // namespace kvx::signing::widgets
