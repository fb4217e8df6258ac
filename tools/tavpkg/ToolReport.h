#pragma once
// How the tool shows what goes wrong. Every failed assertion counts as an error and reaches
// stderr as one "file (line): message" line: for an error of a package the package's file and
// line, for any other the source file and line that the assertion handler names. Of the rest of
// the debugger output the warnings reach stderr as they are, with the lines that continue them;
// what the game only notes as it starts (no sound effects image, a player without a profile)
// says nothing of the packages and is left out.

void InstallToolReport();
int GetReportedErrorCount();
