#pragma once
// Saved objects put back into their packages: the documents that the debug menu's "Save Object"
// writes hold instances as they were in the game. Each instance of a document is looked for, by
// its ID, among the instances of the packages given; the properties whose values differ are
// written into that instance's element in place, and those the element does not state are added
// after its last property. Everything else of the package (its other properties, names, comments,
// layout) stays as it was. Each changed package is written beside itself and renamed over the
// original, so that a package is never left half written.
#include <string>
#include <vector>

struct TSavedObjectsResult {
    // One line per changed property ("<package> (<line>): <ID>: <property>: <old> -> <new>"), and
    // per fault ("<file> (<line>): <what is wrong>").
    std::vector<std::string> changes;
    std::vector<std::string> faults;
    // The packages written.
    std::vector<std::string> written;
};

// Applies the document to the packages (host paths). A document or package that does not read,
// or an instance of the document that no package holds, is a fault; the packages are written only
// when there is none.
TSavedObjectsResult ApplySavedObjects(const std::string& sDocument, const std::vector<std::string>& packages);
