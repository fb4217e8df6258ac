#pragma once
// Where the instances that full loads made stand in their packages: the file and the line of
// each one's element, kept while the instance lives, so that a later load can name it there. A
// load that meets an ID which an instance of another package has names both places; a load that
// replaces contexts names, at its own element, each instance that dies with them although its
// own package does not replace its context (that package's ContextMask lacks it): a designer
// who moved an instance between packages and kept its context sees where it stands.
#include <cstdint>
#include <string>
#include <string_view>

class TInstance;

struct TPackagePlace {
    // The package's name as its load gives it, which lives as long as the places do.
    const std::string* m_pFile;
    uint32_t m_nLine;
    // The instance's context lies outside its package's ContextMask.
    bool m_bOutsideItsPackage;
};

// The instance as its full load made it, at the line of its element in the file.
void NotePackagePlace(const TInstance* pInstance, const std::string& sFile, uint32_t nLine, bool bOutsideItsPackage);
// NULL for an instance that no full load made.
const TPackagePlace* FindPackagePlace(const TInstance* pInstance);

// Where a package binds a name to an id (its tavIdName line), kept as long as the places of the
// instances: the first binding of each id stands.
void NoteNamePlace(uint32_t nId, const std::string& sFile, uint32_t nLine);
// NULL for an id that no package bound.
const TPackagePlace* FindNamePlace(uint32_t nId);

// A reference that named no instance as its full load read it (the reader's words for it,
// "label: property: text"), kept until a later full load makes an instance of that name: that
// load then tells, at the reference's line, which package made the instance and why the
// reference could not reach it. Names compare without regard to letter case.
void NoteUnreachedReference(std::string_view sName, const std::string& sFile, uint32_t nLine, std::string sWhat);
// The load of sFile made the instance of the name at the line.
void TellReachedLate(std::string_view sName, const std::string& sFile, uint32_t nLine);

// The package's file name without its folders ("_Game.xmp"): how a message that stands at one
// package's line names another.
std::string_view PackageFileName(std::string_view sPath);

// While it lives, the full load of the file destroys the contexts that it replaces.
class TContextReplacement {
public:
    explicit TContextReplacement(const std::string& sFile);
    ~TContextReplacement();
    TContextReplacement(const TContextReplacement&) = delete;
    TContextReplacement& operator=(const TContextReplacement&) = delete;

    const std::string& GetFile() const { return m_sFile; }

private:
    const std::string& m_sFile;
    TContextReplacement* m_pOuter;
};
