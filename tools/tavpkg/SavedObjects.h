#pragma once
// Saved objects put back into their packages: the documents that the debug menu's "Save Object"
// writes hold instances as they were in the game, every property. Each instance of a document is
// looked for, by its ID, among the instances of the packages given, and only what the designer
// changed goes into its element: the properties that its "Changed" attribute names (the values
// the debug menu changed; see TAV/Debugging/DesignerChanges.h) whose values differ from the
// element's, compared as values (SameValue), not as texts. The rest of what the game saved is
// its run-time state (transforms, timers, flags, subscriptions the game moved since the load)
// and is never written. A document without the attribute (written by hand, or by an older game)
// has only the values that the element states compared, and nothing added.
//
// A value is written in place of the element's, keeping the element's tags; a value the element
// does not state is added after the element's last property that comes before it in the
// document, which lists them in the class's order, else first. New lines end as the package's
// lines end. A value that names an instance made at run time ($8xxxxxxx) or held by a package of
// a later context, which the package could not find at load, is not written and is told of.
// Everything else of the package (its other properties, names, comments, layout, encoding) stays
// as it was. A package in UTF-16 is written back in UTF-16; one in another encoding its
// declaration names is refused by name. Each changed package is written whole beside itself and
// renamed over the original, or left as it was.
#include <string>
#include <vector>

struct TPackageChanges {
    std::string sPackage;
    // One line per changed property: "<package> (<line>): <ID>: <property>: <old> -> <new>", or
    // "... added <new>".
    std::vector<std::string> changes;
    // Empty once the package is written; else why it cannot be.
    std::string sFailure;
};

struct TSavedObjectsResult {
    // Faults: "<file> (<line>): <what is wrong>"; nothing is written when there is one.
    std::vector<std::string> faults;
    // Values not written, and why.
    std::vector<std::string> notes;
    // The packages that the document changes.
    std::vector<TPackageChanges> packages;
};

// Applies the document to the packages (host paths). A document or package that does not read,
// one that cannot be written as it is encoded, or an instance of the document that no package
// holds is a fault; the packages are written only when there is none.
TSavedObjectsResult ApplySavedObjects(const std::string& sDocument, const std::vector<std::string>& packages);
