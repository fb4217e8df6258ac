#pragma once
// How the tool shows what goes wrong. Every failed assertion counts as an error and reaches
// stderr as one "file (line): message" line: for an error of a package the package's file and
// line, for any other the source file and line that the assertion handler names. The rest of
// the debugger output (warnings) reaches stderr as it is.

void InstallToolReport();
int GetReportedErrorCount();
