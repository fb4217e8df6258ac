#pragma once
// TCategory: a data object that makes one kind of thing at run time (a kind of bullet, enemy,
// pickup, wave or movie). Its properties describe the kind; Spawn creates, sets up and
// initialises a new instance of it. Every category joins the application's "Categories" (through
// the engine's host) when it is initialised.
//
// A spawn, as every caller performs it: ask the category for a record (CreateSpawnArgs; the
// caller owns it), fill the record's inputs, Spawn with it, use the returned instance, delete
// the record.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Node.h"

// The inputs of one spawn and what it produced. Each kind of category derives its own record,
// whose Reset clears its own outputs after the base's.
class TSpawnArgs {
public:
    TSpawnArgs() = default;
    TSpawnArgs(const TSpawnArgs&) = delete;
    TSpawnArgs& operator=(const TSpawnArgs&) = delete;
    virtual ~TSpawnArgs() = default;

    virtual void Reset();

    // The spawned instance; a spawn clears it first.
    TInstance* out_pInstance = nullptr;
};

class TCategory : public TInstance {
    TAV_DECLARE_CLASS(TCategory);

public:
    // Derives the category's values from its properties, then appends it to the application's
    // categories; a category initialised again stays where it is in the list.
    void Initialize(bool bPropertiesRead) override;

    // Resets the record, prepares, sets up and initialises the instance; answers it (also in
    // out_pInstance).
    TInstance* Spawn(TSpawnArgs& args);

    // Each concrete category supplies the four steps; here they assert.
    virtual TSpawnArgs* CreateSpawnArgs();
    // Creates the instance through its factory, with its companion objects, into the record.
    virtual void PrepareInstance(TSpawnArgs& args);
    // Configures the created objects from the category's properties and the record's inputs.
    virtual void SetUpInstance(TSpawnArgs& args);
    // Initialises the created objects, after which they run.
    virtual void InitializeInstance(TSpawnArgs& args);

    // Read from a package, whose load named at their lines the links it left unset: what it
    // spawns without them stays idle without reporting them again.
    bool IsReadFromPackage() const { return m_bReadFromPackage; }

    // The link in the application's categories.
    TNode m_CategoryNode;

private:
    bool m_bReadFromPackage = false;
};
