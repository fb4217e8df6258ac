#pragma once
// IGameHost: what the engine asks of the program that runs it, and nothing more: the world of the
// running level and the list that every spawn category joins. The game's application is the host
// from its initialisation until it dies; so the engine reaches the game only through this
// interface, as lower layers do, and no engine file includes the game's own code.
class IWorld;
class TNodeList;

class IGameHost {
public:
    // The host; NULL before an application initialised and after it died.
    static IGameHost* Get() { return s_pHost; }
    // Makes pHost the host (NULL: none).
    static void Set(IGameHost* pHost) { s_pHost = pHost; }

    // The world of the running level; NULL outside a game, on a reload and at shut-down.
    virtual IWorld* GetCurrentWorld() const = 0;
    // Every initialised spawn category, in the order of initialisation.
    virtual TNodeList& GetCategories() = 0;

protected:
    ~IGameHost() = default;

private:
    inline static IGameHost* s_pHost = nullptr;
};
