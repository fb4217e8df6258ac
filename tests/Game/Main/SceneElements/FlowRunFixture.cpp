/*
 * Builds the flow as package text, writes it with its curves into a test's drive, loads it and
 * drives the marker through frames. Small string helpers nest into one another: elements become
 * the properties of instances, instances become splines and sections, and LoadFlowPackage joins
 * them and puts the name bindings in front. The curves have to be in the drive before the package
 * loads, since the splines and camera actors name their files. After loading, tests reach the
 * instances by name, fire the script's begin event through Start and then step with Frame.
 */
#include "FlowRunFixture.h"

#include "Game/Engine/Scene/CurveFixture.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/Crc32.h"
#include "TAV/Xml/XmlArchive.h"

#include <cstdio>

namespace {

// The curve files' extension, as the curve writer names them.
const std::string FLOW_CURVE_EXTENSION = ".curve";

// A straight spline along +z from z0 to z0 + 100 at x, walked at even speed.
std::string LineAlongZ(float x, float z0)
{
    // The tangents 0 0 100 equal the step from knot to knot, which keeps the pace even; another
    // length needs other tangents too. For z0 = 120 the knots lie at z = 120 and z = 220.
    const std::string sStart = std::to_string(x) + " 0 " + std::to_string(z0);
    const std::string sEnd = std::to_string(x) + " 0 " + std::to_string(z0 + 100.0f);
    return "spline\n"
           "knot " + sStart + "  0 0 100  0 0 100\n"
           "knot " + sEnd + "  0 0 100  0 0 100\n";
}

// A path over 300 animation frames from (x, y, z0) to (x, y, z0 + 100).
std::string PathAlongZ(float x, float y, float z0)
{
    // The 300 frames match the SplineStartFrame and SplineEndFrame of the splines, so camera
    // points move in step with the flow. With z0 = 50, frame 150 gives z = 100 while a spline from
    // 0 is at z = 50: the point stays 50 ahead.
    const std::string sXY = std::to_string(x) + " " + std::to_string(y) + " ";
    return "animation 0 300\n"
           "key 0    " + sXY + std::to_string(z0) + "  0 0 0\n"
           "key 300  " + sXY + std::to_string(z0 + 100.0f) + "  0 0 0\n";
}

std::string Ref(const char* pName) { return std::string("REF:") + pName; }

std::string Element(const char* pTag, const std::string& sValue)
{
    // The value goes in unescaped, which lets elements nest: a list is an Element whose value is a
    // run of Item elements.
    return std::string("<") + pTag + ">" + sValue + "</" + pTag + ">";
}

std::string Instance(const char* pClass, const char* pName, const std::string& sProperties)
{
    // The ID must stand in single quotes, since WithNames finds the names by searching for exactly
    // that spelling.
    return std::string("<") + pClass + " ID='" + pName + "' Context='0'>" + sProperties + "</" + pClass + ">\n";
}

// A scene node under the root, carrying a scene element of the flow.
std::string Node(const char* pName)
{
    return Instance("TSceneNode", pName, Element("Root", Ref("Root")) + Element("Parent", Ref("Root")));
}

std::string Placed() { return Element("Root", Ref("Root")) + Element("Parent", Ref("Root")); }

// A look-at or up-vector actor on a node of its own.
std::string CameraActor(const char* pClass, const char* pName, const char* pNode, const char* pFile)
{
    // The actor refers to the node by name, so both must get the same pNode; the node holds the
    // place, the actor the animation file.
    return Node(pNode) + Instance(pClass, pName,
                                  Element("SceneElement", Ref(pNode)) + Element("AnimationFilename", pFile));
}

std::string Keypoint(const char* pClass, const char* pName, const std::string& sProperties)
{
    return Instance(pClass, pName, sProperties);
}

// A directed spline with its camera actors, radius keys 5 and 10 and its follow-up section.
std::string DirectedSpline(const char* pName, const std::string& sPrefix, const char* pNext)
{
    // All names derive from the prefix: S1 gives S1LookAt, S1LookAtNode, S1Radius0 and the files
    // S1, S1_LookAt and S1_Up. The file names must agree with those in WriteFlowCurves.
    const std::string sLookAt = sPrefix + "LookAt", sUp = sPrefix + "Up";
    const std::string sRadius0 = sPrefix + "Radius0", sRadius1 = sPrefix + "Radius1";
    const std::string sFolder = "Data\\Flow\\";
    // The pointers from c_str() on joined strings stay valid just until the end of this statement,
    // long enough because CameraActor copies the text into its result.
    std::string sText = CameraActor("TFlowLookAt", sLookAt.c_str(), (sLookAt + "Node").c_str(),
                                    (sFolder + sPrefix + "_LookAt" + FLOW_CURVE_EXTENSION).c_str());
    sText += CameraActor("TFlowUpVector", sUp.c_str(), (sUp + "Node").c_str(),
                         (sFolder + sPrefix + "_Up" + FLOW_CURVE_EXTENSION).c_str());
    sText += Keypoint("TFlowSplineRadius", sRadius0.c_str(), Element("Position", "0") + Element("Radius", "5"));
    sText += Keypoint("TFlowSplineRadius", sRadius1.c_str(), Element("Position", "1") + Element("Radius", "10"));
    std::string sProperties = Placed();
    sProperties += Element("RadiusList", Element("Item", Ref(sRadius0.c_str())) + Element("Item", Ref(sRadius1.c_str())));
    sProperties += Element("SplineFilename", sFolder + sPrefix + FLOW_CURVE_EXTENSION);
    sProperties += Element("FlowLookAt", Ref(sLookAt.c_str())) + Element("FlowUpVector", Ref(sUp.c_str()));
    // Without a next section the element is left out altogether, as Ref cannot take a null name;
    // S3 ends the flow this way.
    if (pNext != nullptr)
        sProperties += Element("EndOfSplineSection", Ref(pNext));
    sProperties += Element("SplineStartFrame", "0") + Element("SplineEndFrame", "300");
    return sText + Instance("TFlowSpline", pName, sProperties);
}

// A free spline with influence radii 8 8 10 at both ends.
std::string FreeSpline(const char* pName, const char* pFile, const char* pNext)
{
    // The keys are named after the spline, not its file: S2A gives S2AInfluence0, a name that
    // extra instances of a test may refer to as well. Unlike a directed spline, this one gets no
    // look-at or up-vector actor, and pNext must not be null.
    const std::string sKey0 = std::string(pName) + "Influence0", sKey1 = std::string(pName) + "Influence1";
    std::string sText = Keypoint("TFlowSplineInfluence", sKey0.c_str(),
                                 Element("Position", "0") + Element("InfluenceRadius", "8 8 10"));
    sText += Keypoint("TFlowSplineInfluence", sKey1.c_str(),
                      Element("Position", "1") + Element("InfluenceRadius", "8 8 10"));
    std::string sProperties = Placed();
    sProperties += Element("InfluenceList", Element("Item", Ref(sKey0.c_str())) + Element("Item", Ref(sKey1.c_str())));
    sProperties += Element("SplineFilename", std::string("Data\\Flow\\") + pFile + FLOW_CURVE_EXTENSION);
    sProperties += Element("EndOfSplineSection", Ref(pNext));
    sProperties += Element("SplineStartFrame", "0") + Element("SplineEndFrame", "300");
    return sText + Instance("TFlowSpline", pName, sProperties);
}

std::string SectionOf(const char* pName, std::initializer_list<const char*> splines)
{
    // The order of the list matters: the first spline is the section's start spline, S2A in the
    // case of S2.
    std::string sItems;
    for (const char* pSpline : splines)
        sItems += Element("Item", Ref(pSpline));
    return Instance("TFlowSection", pName, Placed() + Element("SplineList", sItems) + Element("SectionScript", Ref("Script")));
}

// The package's instances, preceded by a name binding for each instance's ID.
std::string WithNames(const std::string& sInstances)
{
    std::string sNames;
    // Steps from one ID to the next; the 4 skips the characters ID=' so that ID='Root' yields
    // Root. Extra instances are covered too, provided they use the same quotes.
    for (size_t i = sInstances.find("ID='"); i != std::string::npos; i = sInstances.find("ID='", i + 1)) {
        const size_t nStart = i + 4;
        const std::string sName = sInstances.substr(nStart, sInstances.find('\'', nStart) - nStart);
        // The text needs 10 bytes: the dollar sign, eight hex digits and the closing zero.
        char sValue[16];
        std::snprintf(sValue, sizeof(sValue), "$%08X", static_cast<unsigned>(StaticNameId(sName)));
        sNames += "<tavIdName Name='" + sName + "' Value='" + sValue + "'></tavIdName>\n";
    }
    return sNames + sInstances;
}

void WriteCurve(TestSupport::DataDrive& drive, const std::string& sName, const std::string& sText)
{
    // Written with forward slashes, while the package names the same file with backslashes.
    drive.WriteFile("Data/Flow/" + sName + FLOW_CURVE_EXTENSION, TestSupport::CurveBytes(sText.c_str()));
}

// The constructor takes the handler's method from entry 0, so OnFlowEvent has to stay first; the
// row of nulls ends the table.
const TMethodEntry s_aFlowEventLogMethods[] = {
    MethodEntry("OnFlowEvent", "MFlowMarkerLog", &TFlowEventLog::OnFlowEvent),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFlowEventLog, TInstance, FACTORY_PRIORITY_DATA, 1, s_aFlowEventLogMethods, nullptr);

TFlowEventLog::TFlowEventLog() : m_OnFlowEvent(this, s_aFlowEventLogMethods[0].m_pMethod) {}

void TFlowEventLog::OnFlowEvent(TFlowMarker* pFlowMarker)
{
    // Both lists grow together, so equal indices belong to the same event. The marker is
    // dereferenced and must not be null.
    m_aHeard.push_back(pFlowMarker);
    m_aSections.push_back(pFlowMarker->GetActiveSection());
}

void WriteFlowCurves(TestSupport::DataDrive& drive)
{
    // The sections leave gaps of 20: S1 ends at z = 100, S2 runs from 120 to 220 and S3 starts at
    // 240. Look-at paths start 50 ahead of their spline, up paths 10 above it.
    WriteCurve(drive, "S1", LineAlongZ(0, 0));
    WriteCurve(drive, "S1_LookAt", PathAlongZ(0, 0, 50));
    WriteCurve(drive, "S1_Up", PathAlongZ(0, 10, 0));
    WriteCurve(drive, "S2_A", LineAlongZ(0, 120));
    WriteCurve(drive, "S2_B", LineAlongZ(20, 120));
    WriteCurve(drive, "S3", LineAlongZ(0, 240));
    WriteCurve(drive, "S3_LookAt", PathAlongZ(0, 0, 290));
    WriteCurve(drive, "S3_Up", PathAlongZ(0, 10, 240));
}

void LoadFlowPackage(TestSupport::DataDrive& drive, const std::string& sMarkerProperties, const std::string& sExtra)
{
    std::string sPackage = Instance("TSceneRoot", "Root", "");
    sPackage += Instance("TSectionManager", "Manager", "");
    // References may point forward: the script names sections that follow later in the text, and
    // the marker and its turtle name each other.
    sPackage += Instance("TSectionScript", "Script",
                         Element("SectionList", Element("Item", Ref("S1")) + Element("Item", Ref("S2")) +
                                                    Element("Item", Ref("S3"))) +
                             Element("SectionManager", Ref("Manager")) + Element("StartSection", Ref("S1")));
    sPackage += SectionOf("S1", {"S1Spline"}) + DirectedSpline("S1Spline", "S1", "S2");
    sPackage += SectionOf("S2", {"S2A", "S2B"}) + FreeSpline("S2A", "S2_A", "S3") + FreeSpline("S2B", "S2_B", "S3");
    sPackage += SectionOf("S3", {"S3Spline"}) + DirectedSpline("S3Spline", "S3", nullptr);
    sPackage += Instance("TFlowMarker", "Marker", Element("FlowTurtleDirected", Ref("Turtle")) + sMarkerProperties);
    sPackage += Node("TurtleNode");
    sPackage += Instance("TFlowTurtle", "Turtle", Element("SceneElement", Ref("TurtleNode")) +
                                                      Element("ParentActivity", Ref("Marker")));
    // Joined before WithNames runs, so that the extra instances get name bindings as well. They
    // must be complete instances, not bare properties.
    sPackage += sExtra;
    // A second call overwrites the package; tests that load repeatedly destroy the earlier
    // instances in between, as the names are the same.
    drive.WriteFile("Data/Flow.xmp", "<tavPackage ContextMask='1'>\n" + WithNames(sPackage) + "</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Flow.xmp", ELoadMode::LOAD_AUTO);
}

void FlowRunTest::SetUp()
{
    SceneTest::SetUp();
    // The package is left to the test, because its marker properties and extra instances vary.
    WriteFlowCurves(m_Drive);
}

void FlowRunTest::TearDown()
{
    // Garbage goes while the scene of the base fixture still stands.
    TerminateGarbage();
    SceneTest::TearDown();
}

void FlowRunTest::LoadFlow(const std::string& sMarkerProperties, const std::string& sExtra)
{
    LoadFlowPackage(m_Drive, sMarkerProperties, sExtra);
}

// Each call looks the instance up afresh, so nothing stale is kept when a test destroys the flow
// and loads it again.
TFlowMarker* FlowRunTest::Marker() { return Cast<TFlowMarker>(FindInstanceByName("Marker")); }
TFlowSection* FlowRunTest::Section(const char* pName) { return Cast<TFlowSection>(FindInstanceByName(pName)); }
TFlowSpline* FlowRunTest::Spline(const char* pName) { return Cast<TFlowSpline>(FindInstanceByName(pName)); }
TFlowTurtle* FlowRunTest::Turtle() { return Cast<TFlowTurtle>(FindInstanceByName("Turtle")); }
TSectionScript* FlowRunTest::Script() { return Cast<TSectionScript>(FindInstanceByName("Script")); }
TSectionManager* FlowRunTest::Manager() { return Cast<TSectionManager>(FindInstanceByName("Manager")); }

// Until this event the marker has no active section and its state is FLOW_STATE_INVALID, unless a
// test sets the section and restarts the marker itself.
void FlowRunTest::Start() { Script()->m_BeginOfSectionScriptEvent.Fire(Marker()); }

void FlowRunTest::Frame(float fFrameTime)
{
    TFlowMarker* pMarker = Marker();
    pMarker->BeginFrame(fFrameTime);
    pMarker->Advance(fFrameTime);
    pMarker->Update(fFrameTime);
    pMarker->UpdateFlowMatrix();
    // Taken after UpdateFlowMatrix, so the camera looks from this frame's place and not the last
    // one's. At Speed 1 and a frame time of 0.5 the marker has moved 5 units by then.
    const TVector3 vEye = pMarker->GetWorldPosition();
    pMarker->UpdateViewMatrix(&vEye);
    pMarker->EndFrame(fFrameTime);
    // Last, so that nothing marked as garbage during the frame is freed while the marker's steps
    // are still running.
    TerminateGarbage();
}
