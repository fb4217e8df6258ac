#pragma once
// IWorld: what an actor of the engine needs of the level it plays in: the collision soup that its
// collision object joins and leaves, and the play plane in whose frame its debug outline lies.
// The game's level provides it; the engine finds the running one through its host
// (IGameHost::GetCurrentWorld) and never names the game's classes.
class TActor;
class TCollisionSoup;

class IWorld {
public:
    // NULL while the level has none.
    virtual TCollisionSoup* GetWorldCollisionSoup() const = 0;
    virtual TActor* GetPlayPlane() const = 0;

protected:
    ~IWorld() = default;
};
