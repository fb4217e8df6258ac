/*
 * Parses rigs and keys from text into Rig and RigKeys, checking statements as they come.
 * LineReader hands out one statement's words at a time and remembers the line number, so a checker
 * can report through Fail and pass its false straight up. ReadRig sends statements to ReadJoint
 * and ReadBox, which look names up among the joints stored so far; a joint must therefore stand
 * before its children and its boxes. ReadRigKeys loads the named rig through ReadRig, then turns
 * key names into indices into its joints.
 */
#include "RigSource.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// 255 joints take the indices 0 to 254, which fit a byte.
constexpr size_t MAX_JOINTS = 255; // a skin's bone indices are bytes

class LineReader {
public:
    explicit LineReader(const std::string& sPath) : m_sPath(sPath), m_File(sPath) {}
    bool IsOpen() const { return m_File.is_open(); }
    // The next statement's words; false at the end.
    bool Next(std::vector<std::string>& words)
    {
        std::string sLine;
        while (std::getline(m_File, sLine)) {
            // Blank and comment lines count too, so the number matches what an editor shows.
            ++m_nLine;
            // Without a '#', find gives npos and substr keeps the whole line.
            sLine = sLine.substr(0, sLine.find('#'));
            std::istringstream stream(sLine);
            words.clear();
            for (std::string sWord; stream >> sWord;)
                words.push_back(sWord);
            if (!words.empty())
                return true;
        }
        return false;
    }
    // Always returns false, so a caller can set the message and give up in one return statement.
    // The line named is the one Next read last.
    bool Fail(std::string& sError, const std::string& sWhat) const
    {
        sError = m_sPath + ":" + std::to_string(m_nLine) + ": " + sWhat;
        return false;
    }

private:
    std::string m_sPath;
    std::ifstream m_File;
    int m_nLine = 0;
};

// The whole word must be a finite number: "1.5x" uses three of its four characters and is refused,
// and so are "inf" and "nan", which stof itself accepts. stof throws on a word with no number or
// one out of range; the catch turns that into false.
bool Number(const std::string& sWord, float& fValue)
{
    try {
        size_t nUsed = 0;
        fValue = std::stof(sWord, &nUsed);
        return nUsed == sWord.size() && std::isfinite(fValue);
    } catch (const std::exception&) {
        return false;
    }
}

// The caller must have checked that words holds nFirst + nCount entries, as nothing is checked
// here.
bool Numbers(const std::vector<std::string>& words, size_t nFirst, size_t nCount, float* pValues)
{
    for (size_t i = 0; i < nCount; ++i)
        if (!Number(words[nFirst + i], pValues[i]))
            return false;
    return true;
}

// Gives -1 for an unknown name, the same value that marks the root's missing parent, so callers
// must tell the two apart.
int JointIndex(const Rig& rig, const std::string& sName)
{
    for (size_t i = 0; i < rig.joints.size(); ++i)
        if (rig.joints[i].sName == sName)
            return static_cast<int>(i);
    return -1;
}

bool ReadJoint(const LineReader& reader, const std::vector<std::string>& w, Rig& rig, std::string& sError)
{
    float values[4];
    // The word count is tested first because the conversions index up to w[6]. values[0] to
    // values[2] take the place and values[3] the id, which must be whole: 7 passes, 7.5 does not.
    if (w.size() != 7 || !Numbers(w, 4, 3, values) || !Number(w[1], values[3]) || values[3] != std::floor(values[3]))
        return reader.Fail(sError, "expected: joint ID NAME PARENT X Y Z");
    if (JointIndex(rig, w[2]) >= 0)
        return reader.Fail(sError, "joint " + w[2] + " named twice");
    for (const RigJoint& joint : rig.joints)
        if (joint.nID == static_cast<int32_t>(values[3]))
            return reader.Fail(sError, "node id " + w[1] + " given twice");
    // The joint itself is not stored yet, so naming itself or a later joint as parent fails here.
    // Parents thus have lower indices than their children.
    const int nParent = w[3] == "-" ? -1 : JointIndex(rig, w[3]);
    if (w[3] != "-" && nParent < 0)
        return reader.Fail(sError, "joint " + w[2] + ": no joint " + w[3] + " before it");
    // Both sides must agree: the first joint needs "-" and later ones need a parent. The root is
    // therefore at index 0.
    if ((nParent < 0) != rig.joints.empty())
        return reader.Fail(sError, "only the first joint is the root, and it has no parent");
    if (rig.joints.size() >= MAX_JOINTS)
        return reader.Fail(sError, "more than 255 joints");
    rig.joints.push_back({static_cast<int32_t>(values[3]), w[2], nParent, {values[0], values[1], values[2]}});
    return true;
}

bool ReadBones(const LineReader& reader, const std::string& sBones, const Rig& rig, std::vector<RigBone>& bones,
               std::string& sError)
{
    std::istringstream stream(sBones);
    for (std::string sBone; std::getline(stream, sBone, ',');) {
        // Without a colon the whole word is the name and the weight stays 1; "hip:0.25" gives hip
        // a weight of 0.25. Weights are stored as written, without scaling their sum to 1.
        const size_t nColon = sBone.find(':');
        float fWeight = 1.0f;
        if (nColon != std::string::npos && (!Number(sBone.substr(nColon + 1), fWeight) || fWeight < 0.0f))
            return reader.Fail(sError, "bad weight in " + sBone);
        const int nJoint = JointIndex(rig, sBone.substr(0, nColon));
        if (nJoint < 0)
            return reader.Fail(sError, "no joint " + sBone.substr(0, nColon));
        bones.push_back({nJoint, fWeight});
    }
    if (bones.empty() || bones.size() > 4)
        return reader.Fail(sError, "a box hangs on one to four joints");
    return true;
}

bool ReadBox(const LineReader& reader, const std::vector<std::string>& w, Rig& rig, std::string& sError)
{
    float values[9];
    // Eleven words are the keyword, the bones and nine numbers: two corners in values[0] to
    // values[5], the colour in values[6] to values[8].
    if (w.size() != 11 || !Numbers(w, 2, 9, values))
        return reader.Fail(sError, "expected: box BONES X0 Y0 Z0 X1 Y1 Z1 R G B");
    RigBox box;
    // ReadBones has already filled sError with the line, so only the false is passed on.
    if (!ReadBones(reader, w[1], rig, box.bones, sError))
        return false;
    // Checked before the casts to uint8_t, since converting a float outside the byte's range is
    // undefined. Fractions are cut off: 127.9 becomes 127.
    for (int i = 6; i < 9; ++i)
        if (values[i] < 0.0f || values[i] > 255.0f)
            return reader.Fail(sError, "colour values lie from 0 to 255");
    box.low = {values[0], values[1], values[2]};
    box.high = {values[3], values[4], values[5]};
    box.colour = {static_cast<uint8_t>(values[6]), static_cast<uint8_t>(values[7]), static_cast<uint8_t>(values[8]), 255};
    rig.boxes.push_back(box);
    return true;
}

} // namespace

// Adds to the rig it is given without clearing it, so callers pass an empty one. After a failure
// the rig may hold the statements read before the fault.
bool ReadRig(const std::string& sPath, Rig& rig, std::string& sError)
{
    LineReader reader(sPath);
    if (!reader.IsOpen()) {
        sError = sPath + ": cannot open the file";
        return false;
    }
    for (std::vector<std::string> words; reader.Next(words);) {
        bool bRead = false;
        if (words[0] == "joint")
            bRead = ReadJoint(reader, words, rig, sError);
        else if (words[0] == "box")
            bRead = ReadBox(reader, words, rig, sError);
        else
            bRead = reader.Fail(sError, "unknown statement " + words[0]);
        if (!bRead)
            return false;
    }
    if (rig.joints.empty()) {
        sError = sPath + ": no joints";
        return false;
    }
    // The integer division gives 8191: that many boxes pass, 8192 are refused.
    if (rig.boxes.size() > 65535 / 8) {
        sError = sPath + ": too many boxes";
        return false;
    }
    return true;
}

bool ReadRigKeys(const std::string& sPath, RigKeys& keys, std::string& sError)
{
    LineReader reader(sPath);
    if (!reader.IsOpen()) {
        sError = sPath + ": cannot open the file";
        return false;
    }
    bool bRig = false;
    for (std::vector<std::string> words; reader.Next(words);) {
        // A second rig statement does not match here and ends in the last branch as unknown.
        if (words[0] == "rig" && words.size() == 2 && !bRig) {
            // A relative name starts from the directory of the keys file, not the working
            // directory; an absolute one replaces that directory.
            const std::filesystem::path rigPath = std::filesystem::path(sPath).parent_path() / words[1];
            // The message already names the rig file and its line, so it goes up unchanged.
            if (!ReadRig(rigPath.string(), keys.rig, sError))
                return false;
            bRig = true;
        } else if (words[0] == "duration" && words.size() == 2) {
            if (!Number(words[1], keys.fDuration) || keys.fDuration < 0.0f)
                return reader.Fail(sError, "expected: duration SECONDS (0 or more)");
        } else if (words[0] == "key" && bRig) {
            float values[8];
            // Seven words leave five numbers (time, axis, angle), ten leave eight with the place.
            // Checking the count first keeps Numbers within values.
            if ((words.size() != 7 && words.size() != 10) || !Numbers(words, 2, words.size() - 2, values))
                return reader.Fail(sError, "expected: key NAME TIME AX AY AZ ANGLE [X Y Z]");
            const int nJoint = JointIndex(keys.rig, words[1]);
            if (nJoint < 0)
                return reader.Fail(sError, "no joint " + words[1] + " in the rig");
            // Compares the times exactly, against all keys read so far; keys may come in any time
            // order.
            for (const RigKey& key : keys.keys)
                if (key.nJoint == nJoint && key.fTime == values[0])
                    return reader.Fail(sError, "two keys of " + words[1] + " at one time");
            // fDuration is 0 until a duration statement is read, so before it only a key at time 0
            // passes.
            if (values[0] < 0.0f || values[0] > keys.fDuration)
                return reader.Fail(sError, "a key's time lies from 0 to the duration, given before");
            // A key without a place takes the joint's place in the rig, so it only turns the
            // joint.
            const RwV3d place = words.size() == 10 ? RwV3d{values[5], values[6], values[7]}
                                                   : keys.rig.joints[static_cast<size_t>(nJoint)].place;
            keys.keys.push_back({nJoint, values[0], {values[1], values[2], values[3]}, values[4], place});
        } else {
            return reader.Fail(sError, bRig ? "unknown statement " + words[0] : "expected the rig first: rig FILE");
        }
    }
    if (!bRig) {
        sError = sPath + ": no rig";
        return false;
    }
    return true;
}
