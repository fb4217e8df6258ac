#include "Platform/Pads/PadReading.h"

#include <algorithm>

namespace Platform {

namespace {

// The console's pads never report a thumb this near the centre other than as 0.
constexpr int THUMB_DEAD_CENTRE = 32;

int16_t Thumb(int nValue)
{
    return std::abs(nValue) < THUMB_DEAD_CENTRE ? 0 : static_cast<int16_t>(std::clamp(nValue, -32768, 32767));
}

// SDL's stick y axes point down, the console's up.
int16_t ThumbAxis(SDL_GameController* pController, SDL_GameControllerAxis eAxis, bool bFlip)
{
    int nValue = SDL_GameControllerGetAxis(pController, eAxis);
    return Thumb(bFlip ? -nValue : nValue);
}

uint8_t TriggerAxis(SDL_GameController* pController, SDL_GameControllerAxis eAxis)
{
    int nValue = std::max(0, static_cast<int>(SDL_GameControllerGetAxis(pController, eAxis)));
    return static_cast<uint8_t>(nValue * 255 / 32767);
}

struct ButtonBit {
    SDL_GameControllerButton eButton;
    uint16_t nBit;
};

constexpr ButtonBit CONTROLLER_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_DPAD_UP},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_DPAD_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, PAD_START},         {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LEFT_THUMB}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RIGHT_THUMB},
};

// The console's black and white buttons sit where today's pads have their shoulder buttons.
constexpr std::pair<SDL_GameControllerButton, PadAnalogButton> CONTROLLER_ANALOG_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_A, PAD_A},
    {SDL_CONTROLLER_BUTTON_B, PAD_B},
    {SDL_CONTROLLER_BUTTON_X, PAD_X},
    {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_BLACK},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_WHITE},
};

// The keyboard pad, by key position: arrows the left stick, I J K L the right stick, T F G H the
// d-pad, A B X Y the buttons of those names, 1 white, 2 black, Q and E the triggers, Return
// start, Backspace back, C and V the stick presses.
struct KeyBit {
    SDL_Scancode eKey;
    uint16_t nBit;
};

constexpr KeyBit KEY_BUTTONS[] = {
    {SDL_SCANCODE_T, PAD_DPAD_UP},      {SDL_SCANCODE_G, PAD_DPAD_DOWN},   {SDL_SCANCODE_F, PAD_DPAD_LEFT},
    {SDL_SCANCODE_H, PAD_DPAD_RIGHT},   {SDL_SCANCODE_RETURN, PAD_START},  {SDL_SCANCODE_BACKSPACE, PAD_BACK},
    {SDL_SCANCODE_C, PAD_LEFT_THUMB},   {SDL_SCANCODE_V, PAD_RIGHT_THUMB},
};

constexpr std::pair<SDL_Scancode, PadAnalogButton> KEY_ANALOG_BUTTONS[] = {
    {SDL_SCANCODE_A, PAD_A},     {SDL_SCANCODE_B, PAD_B},     {SDL_SCANCODE_X, PAD_X},
    {SDL_SCANCODE_Y, PAD_Y},     {SDL_SCANCODE_2, PAD_BLACK}, {SDL_SCANCODE_1, PAD_WHITE},
    {SDL_SCANCODE_Q, PAD_LEFT_TRIGGER}, {SDL_SCANCODE_E, PAD_RIGHT_TRIGGER},
};

int16_t KeyAxis(const Uint8* pKeys, SDL_Scancode eNegative, SDL_Scancode ePositive)
{
    return static_cast<int16_t>((pKeys[ePositive] ? 32767 : 0) - (pKeys[eNegative] ? 32767 : 0));
}

} // namespace

PadState ReadController(SDL_GameController* pController)
{
    PadState state{};
    for (const ButtonBit& button : CONTROLLER_BUTTONS)
        if (SDL_GameControllerGetButton(pController, button.eButton))
            state.nButtons |= button.nBit;
    for (const auto& [eButton, eAnalog] : CONTROLLER_ANALOG_BUTTONS)
        state.aAnalogButtons[eAnalog] = SDL_GameControllerGetButton(pController, eButton) ? 255 : 0;
    state.aAnalogButtons[PAD_LEFT_TRIGGER] = TriggerAxis(pController, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.aAnalogButtons[PAD_RIGHT_TRIGGER] = TriggerAxis(pController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    state.nThumbLX = ThumbAxis(pController, SDL_CONTROLLER_AXIS_LEFTX, false);
    state.nThumbLY = ThumbAxis(pController, SDL_CONTROLLER_AXIS_LEFTY, true);
    state.nThumbRX = ThumbAxis(pController, SDL_CONTROLLER_AXIS_RIGHTX, false);
    state.nThumbRY = ThumbAxis(pController, SDL_CONTROLLER_AXIS_RIGHTY, true);
    return state;
}

PadState ReadKeyboard()
{
    PadState state{};
    const Uint8* pKeys = SDL_GetKeyboardState(nullptr);
    for (const KeyBit& key : KEY_BUTTONS)
        if (pKeys[key.eKey])
            state.nButtons |= key.nBit;
    for (const auto& [eKey, eAnalog] : KEY_ANALOG_BUTTONS)
        state.aAnalogButtons[eAnalog] = pKeys[eKey] ? 255 : 0;
    state.nThumbLX = KeyAxis(pKeys, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT);
    state.nThumbLY = KeyAxis(pKeys, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP);
    state.nThumbRX = KeyAxis(pKeys, SDL_SCANCODE_J, SDL_SCANCODE_L);
    state.nThumbRY = KeyAxis(pKeys, SDL_SCANCODE_K, SDL_SCANCODE_I);
    return state;
}

PadState ReadScript(const PadScript& fnScript)
{
    PadState state = fnScript();
    for (int16_t* pThumb : {&state.nThumbLX, &state.nThumbLY, &state.nThumbRX, &state.nThumbRY})
        *pThumb = Thumb(*pThumb);
    return state;
}

} // namespace Platform
