/*
 * Owns the main loop and what surrounds it: the input manager, the frame timer, the instance count
 * and the dumps written at the end. Initialize makes the object the singleton and creates the
 * input manager, which Run needs. Run starts the top state and repeats RunFrame until that state
 * is done or gone, the session ends or a package proves unreadable. Within a frame, input and
 * sound are updated before the top state, garbage is removed before rendering, and the timer ticks
 * after the frame's end. The top state's rendering comes back through BeginRender and EndRender.
 */
#include "Game/Main/Application/Application.h"

#include "Game/Engine/General/Category.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/AppStateGame.h"
#include "Game/Main/Application/AppStateMain.h"
#include "Game/Main/Application/ApplicationIds.h"
#include "Game/Main/Application/LiveInstanceReport.h"
#include "Kits/RenderWare/RwString.h"
#include "Platform/System/Session.h"
#include "TAV/Core/DataError.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/WholeFileStream.h"
#include "TAV/Debugging/DebugDisplay.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/RequiredProperties.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Input/DeviceXboxController.h"
#include "TAV/Input/InputAxis.h"
#include "TAV/Input/InputManagerXbox.h"
#include "TAV/Profiler/Profiler.h"
#include "TAV/Sound/SoundMgr.h"
#include "TAV/Xml/PackagePlaces.h"
#include "TAV/Xml/XmlArchiveWriter.h"

#include <algorithm>
#include <cstdio>
#include <string>

TAV_IMPLEMENT_CLASS(TApplication, TInstance, FACTORY_PRIORITY_APPLICATION, 1);
TAV_IMPLEMENT_FIELDS(TApplication, TInstance);

TAV_PROPERTIES(TApplication) {
    TAV_NODE_LIST_PROPERTY("Categories", GetCategories, TCategory, m_CategoryNode);
    TAV_REQUIRED_PROPERTY(POINTER, "SoundMgr", GetSoundMgr, SetSoundMgr);
    TAV_REQUIRED_PROPERTY(POINTER, "SceneRoot", GetSceneRoot, SetSceneRoot);
    TAV_REQUIRED_PROPERTY(POINTER, "AppStateMain", GetAppStateMain, SetAppStateMain);
    TAV_POINTER_PROPERTY("CurLevel", ID_TLevel, GetCurLevel, SetCurLevel);
    TAV_REQUIRED_PROPERTY(POINTER, "GameData", GetGameData, SetGameData);
    TAV_PROPERTY(BOOLEAN, "RequestReset", GetRequestReset, SetRequestReset);
    TAV_PROPERTY(BOOLEAN, "WireFrame", GetWireFrame, SetWireFrame);
}

TApplication* TApplication::s_pSingleton = nullptr;

namespace {

constexpr int PROFILER_CAPACITY = 1024;

// The debug particle restart fires when the X button's value crosses this upwards.
constexpr float TEST_PS_THRESHOLD = 0.1f;

constexpr uint32_t CLEAR_ALL = 0xF3;
constexpr uint32_t RS_FILLMODE = 139;
constexpr uint32_t FILL_WIREFRAME = 0x1B01;
constexpr uint32_t FILL_SOLID = 0x1B02;
constexpr uint32_t WIREFRAME_BACKGROUND = 0xFF101010;
constexpr uint32_t SOLID_BACKGROUND = 0xFF000000;
// A line of the factory dump: a class name, its count and the words around them.
constexpr size_t FACTORY_LINE_SIZE = 320;

// Callback for ForEachInstance: the user pointer must point to a uint32_t, which grows by one per
// instance.
void CountInstance(TInstance*, void* pUser) { ++*static_cast<uint32_t*>(pUser); }

// The phase of the run that the frame-rate log counts the frame to, after the top state's
// active sub-state; NULL between two sub-states.
const char* RunPhase(const TAppStateMain& appStateMain)
{
    // The sub-state is compared by address with the three links in turn, so a state used for two
    // of them counts under the first match.
    const TAppState* pSubState = appStateMain.GetSubState();
    if (pSubState == nullptr)
        return nullptr;
    if (pSubState == appStateMain.GetStateAttractMode())
        return "attract movie";
    if (pSubState == appStateMain.GetStateGame())
        return "game";
    if (pSubState == appStateMain.GetStateEndMode())
        return "end movie";
    return "other";
}

} // namespace

TApplication::TApplication() : m_pProfiler(std::make_unique<TProfiler>(PROFILER_CAPACITY)) {}

// An application that was refused as a second one also comes through here, so the singleton and
// the game host are cleared only if they belong to this object.
TApplication::~TApplication()
{
    m_pProfiler.reset();
    if (m_pInputMgr != nullptr)
        DestroyInputMgr();
    // A dead application is nobody's singleton: categories initialised later must not reach it.
    if (s_pSingleton == this) {
        s_pSingleton = nullptr;
        IGameHost::Set(nullptr);
    }
}

IWorld* TApplication::GetCurrentWorld() const { return TGameLevel::GetCurrent(); }

void TApplication::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // The application read back over itself (a saved application loaded again) keeps its input
    // manager and its watch.
    if (s_pSingleton == this)
        return;
    // A second application returns before it gets an input manager, so Run on it stops at its
    // first assertion.
    if (!TAV_ASSERT_MSG(s_pSingleton==NULL, "Application class may only be instanced and initialized once!"))
        return;
    s_pSingleton = this;
    IGameHost::Set(this);
    CreateInputMgr();
    m_nNumInstances = 0;
    // The display reads the count as a 32-bit integer at every draw.
    if (TDebugDisplay* pDisplay = TDebugDisplay::Get())
        pDisplay->AddWatch("TAVInstances", reinterpret_cast<const int*>(&m_nNumInstances));
}

template <class TArchive>
void TApplication::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "SoundMgr", m_pSoundMgr);
    ExchangeNamedValue(pArchive, "SceneRoot", m_pSceneRoot);
    ExchangeNamedValue(pArchive, "AppStateMain", m_pAppStateMain);
    ExchangeNamedValue(pArchive, "CurLevel", m_pCurLevel);
    ExchangeNamedValue(pArchive, "GameData", m_pGameData);
    ExchangeNamedValue(pArchive, "RequestReset", m_bRequestReset);
    ExchangeNamedValue(pArchive, "WireFrame", m_bWireFrame);
}

// The manager is owned through a plain pointer: created once here, deleted by DestroyInputMgr,
// which the destructor calls if there is still one.
void TApplication::CreateInputMgr()
{
    if (!TAV_ASSERT(m_pInputMgr == NULL))
        return;
    m_pInputMgr = new TInputManagerXbox();
    m_pInputMgr->Initialize();
}

void TApplication::DestroyInputMgr()
{
    if (!TAV_ASSERT(m_pInputMgr != NULL))
        return;
    m_pInputMgr->Shutdown();
    delete m_pInputMgr;
    m_pInputMgr = nullptr;
}

void TApplication::StopForUnreadablePackage()
{
    // In an interrupted session the flag stays down, so a load that was cut short does not count
    // as an unreadable package.
    if (!Platform::SessionInterrupted())
        m_bUnreadablePackage = true;
}

// Answers whether starting the main loop makes sense. A missing game data does not decide the
// matter, but one without a level to play does; after that the top state must run a TAppStateGame.
bool TApplication::HasGameToPlay() const
{
    // A game data that chooses no level (its load named the broken link) leaves none to play.
    if (TGameData* pGameData = GetGameData(); pGameData != nullptr && pGameData->GetLevelToPlay() == nullptr) {
        pGameData->TellNoLevelToPlay();
        return false;
    }
    TAppStateMain* pMain = GetAppStateMain();
    // One return for two cases: without a top state the answer is false, and with one that runs a
    // game state it is true.
    if (pMain == nullptr || pMain->RunsStateOf(TAppStateGame::GetFactory()))
        return pMain != nullptr;
    // With a required link unset the answer is false without a further message; the complaint
    // below is for a top state whose links are all set but lead to no game.
    if (!FindUnsetRequired(pMain).empty())
        return false;
    const std::string sMessage = std::string(LabelInstance(pMain)) + ": none of the states it runs is a TAppStateGame: there is no game to play";
    if (const TPackagePlace* pPlace = FindPackagePlace(pMain))
        DataErrorFailed(pPlace->m_pFile->c_str(), static_cast<int>(pPlace->m_nLine), sMessage.c_str());
    else
        TAV_ASSERT_MSG(false, sMessage.c_str());
    return false;
}

void TApplication::Run()
{
    // Both assertions are evaluated before either result is tested, so that one run reports both
    // missing parts.
    bool bInputMgr = TAV_ASSERT(m_pInputMgr != NULL);
    bool bAppStateMain = TAV_ASSERT(m_pAppStateMain != NULL);
    if (!bInputMgr || !bAppStateMain)
        return;
    TAppStateMain* pAppStateMain = m_pAppStateMain.Get();
    if (pAppStateMain == nullptr)
        return;
    pAppStateMain->Start();

    TInputAxis debugAxis;
    debugAxis.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_X);
    // Makes the first frame begin with a reset, which also keeps the time spent on loading out of
    // its frame time.
    m_bRequestReset = true;
    while (RunFrame(debugAxis)) {
    }

    // The garbage goes first, so that the two dumps show what is still alive after it has been
    // removed.
    TerminateGarbage();
    WriteFactoryDump();
    WriteInstanceDump();
}

// Runs one frame and returns whether another should follow. The top state is fetched again from
// its link each time, as it may have died since the last frame.
bool TApplication::RunFrame(TInputAxis& debugAxis)
{
    TAppStateMain* pAppStateMain = m_pAppStateMain.Get();
    if (pAppStateMain == nullptr)
        return false;
    // The request is cleared after the reset, so one made during the reset itself is absorbed by
    // it.
    if (m_bRequestReset) {
        pAppStateMain->Reset();
        // The frame after a reset measures only the moment between these ticks, not the time the
        // reset or the loading before it took.
        m_FrameTimer.Tick();
        m_FrameTimer.Tick();
        m_bRequestReset = false;
    }
    float fDeltaTime = m_FrameTimer.GetDeltaTime();

    debugAxis.Update(m_pInputMgr, fDeltaTime);
    m_pInputMgr->Update(fDeltaTime);
    if (TSoundMgr* pSoundMgr = m_pSoundMgr.Get())
        pSoundMgr->Update(fDeltaTime);
    RestartTestParticleSystem(debugAxis.GetValue());

    pAppStateMain->BeginFrame(fDeltaTime);
    pAppStateMain->Update(fDeltaTime);
    // What the package left unmade would only be reported again by the rest of the frame.
    if (m_bUnreadablePackage)
        return false;
    // Read before the garbage is removed, since the top state may not survive that. The frame in
    // which it becomes done is still ended and rendered; the loop stops only at the return below.
    bool bDone = pAppStateMain->GetIsDone();
    pAppStateMain->EndFrame(fDeltaTime);
    TerminateGarbage();
    // The garbage may have taken the top state with it.
    pAppStateMain = m_pAppStateMain.Get();
    if (pAppStateMain != nullptr) {
        pAppStateMain->RenderActive();
        if (const char* pPhase = RunPhase(*pAppStateMain))
            Platform::SessionSetPhase(pPhase);
    }
    // The launcher's end of a frame: window events, the fixed time step, the frame cap.
    bool bSessionGoesOn = Platform::SessionFrameEnd();
    // Ticks after the frame cap has done its waiting, so the next frame time covers the whole
    // frame and not just its work.
    m_FrameTimer.Tick();
    // Counted after the garbage is gone, and before the report that takes the number.
    CountInstances();
    GetLiveInstanceReport().Update(fDeltaTime, m_nNumInstances);
    return !bDone && bSessionGoesOn && pAppStateMain != nullptr;
}

// Fires on the rising edge only. Values 0.0 then 0.5 restart the system; a further 0.5 does
// nothing, and the value must fall below 0.1 before it can fire again. Returns the system it
// restarted, or NULL if the edge did not occur or no such instance exists.
TParticleSystem* TApplication::RestartTestParticleSystem(float fAxisValue)
{
    TParticleSystem* pParticleSystem = nullptr;
    if (fAxisValue >= TEST_PS_THRESHOLD && m_fPreviousDebugAxis < TEST_PS_THRESHOLD) {
        uint32_t nId = GetIdMap().GetId("TestPS");
        pParticleSystem = Cast<TParticleSystem>(TParticleSystem::GetFactory()->FindInstance(nId));
        if (pParticleSystem != nullptr)
            pParticleSystem->Restart();
    }
    // Stored on every call, fired or not; otherwise a held button would restart the system each
    // frame.
    m_fPreviousDebugAxis = fAxisValue;
    return pParticleSystem;
}

void TApplication::CountInstances()
{
    // The callback only adds, so the count must start from zero or it would grow with every frame.
    m_nNumInstances = 0;
    ForEachInstance(INSTANCE_LISTS_ALL, ALL_CONTEXTS, CountInstance, &m_nNumInstances);
}

void TApplication::BeginRender()
{
    // The fill mode is set and then read back, so the background follows the mode actually in
    // force and not just the flag.
    GraphicsSetRenderState(RS_FILLMODE, m_bWireFrame ? FILL_WIREFRAME : FILL_SOLID);
    bool bWireFrame = GraphicsGetRenderState(RS_FILLMODE) == FILL_WIREFRAME;
    GraphicsClear(CLEAR_ALL, bWireFrame ? WIREFRAME_BACKGROUND : SOLID_BACKGROUND, 1.0f, 0);
}

void TApplication::EndRender() { GraphicsPresent(); }

void TApplication::WriteFactoryDump()
{
    // A dump that fails halfway leaves the one before it as it was.
    TWholeFileStream stream("D:\\Factories.txt");
    // Walks every factory and writes a line for those with at least one instance; the name is
    // padded to 32 characters so that the counts line up.
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();) {
        int nCount = it.Get()->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS);
        if (nCount > 0) {
            char sLine[FACTORY_LINE_SIZE];
            const int nLength =
                rwsprintf(sLine, sizeof(sLine), "Factory %-32s #instances %d\r\n", it.Get()->GetName(), nCount);
            // The returned length may be negative on failure or larger than the buffer when the
            // text was cut. The clamp keeps it within 0 to 319, so the write never reads past the
            // line: a length of 400 writes 319 bytes.
            const int nWritten = std::clamp(nLength, 0, static_cast<int>(sizeof(sLine)) - 1);
            stream.Write(sLine, static_cast<uint32_t>(nWritten));
        }
    }
    if (!stream.Commit())
        DebugPrint("Warning: %s cannot be written (%s); the factory dump is skipped\n", stream.GetName(),
                   stream.GetFailure());
}

// Saves the instances of all contexts as one XML document. A failure costs only this dump: it
// prints a warning and the program's end goes on.
void TApplication::WriteInstanceDump()
{
    TXmlArchiveWriter writer;
    if (!writer.SaveToFile("D:\\Instances.xml", EArchiveKind::ARCHIVE_DOCUMENT, ALL_CONTEXTS, nullptr))
        DebugPrint("Warning: %s cannot be written (%s); the instance dump is skipped\n", writer.GetFileName(),
                   writer.GetFailure());
}
