#pragma once
// Faults in data files, told in the words of the person who wrote the file rather than as a
// failed expression of ours. They reach the same trap as failed assertions, so that a program
// told to stop at assertions stops at them too, and tests see them.

// Prints "<file> (<line>): <message>" on the debugger output and stops at the trap with
// "<file> (<line>)" standing for the expression. Answers false. Like the assertion handler, it
// drops a report raised while one runs.
bool DataErrorFailed(const char* pDataFile, int nLine, const char* pMessage);

// A fault that a summary line tells with others of its cause: it reaches the trap as every fault
// does, and prints nothing.
void DataErrorTold(const char* pDataFile, int nLine, const char* pMessage);
