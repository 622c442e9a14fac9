// The stage names recorded before each stage, so that the error-number screen
// can say where a failure happened.
#pragma once

namespace quorvell::stage {

inline constexpr char kHelp[] = "HELP";
inline constexpr char kRunner[] = "RUNNER";
inline constexpr char kStart[] = "START";
inline constexpr char kOpenSystem[] = "OPEN SYSTEM??.BBS";
inline constexpr char kCreateFileDir[] = "CREATE FILEDIR$";
inline constexpr char kSubroutine[] = "SUBROUTINE";
inline constexpr char kCreateNewFile[] = "CREATE NEWFILE.~~~";
inline constexpr char kOpenFilesBbs[] = "OPEN FILES.BBS";
inline constexpr char kOpenNewFile[] = "OPEN NEWFILE.~~~";
inline constexpr char kOpenFilesBbsForAppending[] = "OPEN FILES.BBS #2";
inline constexpr char kPrintManual[] = "PRINT DESCRIPT (MANUAL)";
inline constexpr char kPrintBatch[] = "PRINT DESCRIPT (BATCH)";
inline constexpr char kCloseFiles[] = "CLOSE FILES";
inline constexpr char kTryAgain[] = "TRYAGAIN";
inline constexpr char kFinis[] = "FINIS";
inline constexpr char kHandler[] = "HANDLER";

}  // namespace quorvell::stage
