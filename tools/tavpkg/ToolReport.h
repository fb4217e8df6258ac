#pragma once
// How the tool shows what goes wrong: every line that the game prints while it loads the same
// packages, each on one line of stderr. A failed assertion reaches it as one "file (line):
// message" line: for an error of a package the package's file and line, for any other the
// source file and line that the assertion handler names. An assertion that only repeats the line
// printed just before it (the graphics kit's errors are printed and then asserted) is not
// printed again. A line about a file that a package named is led by that package line,
// "package (line): ...", in place of the source file and line of an assertion. Every line counts
// as an error except a warning (a value that stands as read), and except what the game notes
// whatever the packages hold: no sound effects image, a player without a profile. Lines that
// continue a message (those that begin with white space) follow it.

void InstallToolReport();
int GetReportedErrorCount();
