#pragma once
// TKeyStickRamp: one axis of the aim stick while a key stands in for it and moves the rocket
// marker. A key reads as a stick pushed all the way from its first moment, which would send the
// marker off at full speed: a tap would jump it far and no key could place it. Through the ramp
// a held key pushes the stick gradually instead: the marker's speed grows evenly from rest to the
// stick's full speed over RAMP_TIME seconds, so that a tap moves it a few pixels and a held key
// reaches full speed smoothly. Each frame gets the mean push over its own span of the hold, so
// the distance covered depends on how long the key is held, not on the frame rate. Letting go, or
// turning to the opposite key, starts again from rest.
class TKeyStickRamp {
public:
    // Seconds a held key takes to reach the stick's full speed.
    static constexpr float RAMP_TIME = 0.5f;

    // fKey: the key's reading in this frame (its sign is the direction, 0 when released); answers
    // the push to use over this frame of fFrameTime seconds, -1 to 1.
    float Update(float fKey, float fFrameTime);
    // Back to rest, as if the key had been let go.
    void Reset();

private:
    // Seconds the key has been held and its direction (-1, 0 or 1).
    float m_fHeldTime = 0.0f;
    float m_fDirection = 0.0f;
};
