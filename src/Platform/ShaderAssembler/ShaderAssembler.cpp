/*
 * Turns the text of a vertex or pixel shader into a list of instructions and then into code words.
 * ParseShader walks the text line by line, strips comments, lowers the case, reads the version
 * line first, and passes each further statement to ParseInstruction and then to the rule check
 * before storing it. The smaller parsers take text from the front of a string view and return
 * false on a mismatch, while the callers above them choose the error text. There is no shared
 * state, and the first refused line ends the work.
 */
#include "Platform/ShaderAssembler/ShaderAssembler.h"

#include "Platform/ShaderAssembler/ShaderCode.h"
#include "Platform/ShaderAssembler/ShaderRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Platform {

namespace {

struct OpcodeName {
    const char* pName;
    ShaderOpcode eOpcode;
};

// Names are lower case and hold no underscore, because ParseOpcode looks up lowered text cut at
// its first underscore. A new entry must keep to both.
constexpr OpcodeName OPCODE_NAMES[] = {
    {"nop", ShaderOpcode::NOP},   {"mov", ShaderOpcode::MOV},   {"add", ShaderOpcode::ADD},
    {"sub", ShaderOpcode::SUB},   {"mul", ShaderOpcode::MUL},   {"mad", ShaderOpcode::MAD},
    {"dp3", ShaderOpcode::DP3},   {"dp4", ShaderOpcode::DP4},   {"rcp", ShaderOpcode::RCP},
    {"rsq", ShaderOpcode::RSQ},   {"min", ShaderOpcode::MIN},   {"max", ShaderOpcode::MAX},
    {"slt", ShaderOpcode::SLT},   {"sge", ShaderOpcode::SGE},   {"exp", ShaderOpcode::EXP},
    {"expp", ShaderOpcode::EXPP}, {"log", ShaderOpcode::LOG},   {"logp", ShaderOpcode::LOGP},
    {"lit", ShaderOpcode::LIT},   {"dst", ShaderOpcode::DST},   {"frc", ShaderOpcode::FRC},
    {"m4x4", ShaderOpcode::M4X4}, {"m4x3", ShaderOpcode::M4X3}, {"m3x4", ShaderOpcode::M3X4},
    {"m3x3", ShaderOpcode::M3X3}, {"m3x2", ShaderOpcode::M3X2}, {"lrp", ShaderOpcode::LRP},
    {"cnd", ShaderOpcode::CND},   {"cmp", ShaderOpcode::CMP},   {"tex", ShaderOpcode::TEX},
    {"texcoord", ShaderOpcode::TEXCOORD}, {"texkill", ShaderOpcode::TEXKILL}, {"def", ShaderOpcode::DEF},
};

std::string Lower(std::string_view sText)
{
    std::string sLower(sText);
    // The cast to unsigned char matters: std::tolower has undefined behaviour for negative values
    // other than EOF, which plain char can give for non-ASCII bytes.
    for (char& c : sLower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sLower;
}

// Returns a view into the same memory, so the result lives no longer than the text passed in.
std::string_view Trim(std::string_view sText)
{
    while (!sText.empty() && std::isspace(static_cast<unsigned char>(sText.front())))
        sText.remove_prefix(1);
    while (!sText.empty() && std::isspace(static_cast<unsigned char>(sText.back())))
        sText.remove_suffix(1);
    return sText;
}

// Leaves the text untouched on a mismatch, so callers can try one prefix after another. Text
// shorter than the prefix simply does not match.
bool ConsumePrefix(std::string_view& sText, std::string_view sPrefix)
{
    if (sText.substr(0, sPrefix.size()) != sPrefix)
        return false;
    sText.remove_prefix(sPrefix.size());
    return true;
}

// A whole decimal integer, optionally signed.
bool ParseInteger(std::string_view sText, int32_t& nValue)
{
    sText = Trim(sText);
    // std::from_chars takes a minus sign but not a plus, so the plus is removed by hand.
    if (!sText.empty() && sText.front() == '+')
        sText.remove_prefix(1);
    // Six characters reach at most 999999, which keeps the value well inside 32 bits.
    if (sText.empty() || sText.size() > 6)
        return false;
    auto [pEnd, ec] = std::from_chars(sText.data(), sText.data() + sText.size(), nValue);
    // The number must use up the whole text; "12x" stops at the x and is refused.
    return ec == std::errc() && pEnd == sText.data() + sText.size();
}

// Like ParseInteger, accepts only text that is a number from end to end, so "1.5f" fails.
// std::from_chars ignores the locale, so the decimal separator is a point on each system.
bool ParseFloat(std::string_view sText, float& fValue)
{
    sText = Trim(sText);
    if (!sText.empty() && sText.front() == '+')
        sText.remove_prefix(1);
    if (sText.empty())
        return false;
    auto [pEnd, ec] = std::from_chars(sText.data(), sText.data() + sText.size(), fValue);
    return ec == std::errc() && pEnd == sText.data() + sText.size();
}

// "c[a0.x + N]", "c[N]" and the like, lower case, without the leading "c[" and the "]".
bool ParseConstantIndex(std::string_view sInside, ShaderRegister& reg)
{
    sInside = Trim(sInside);
    reg.eKind = ShaderRegisterKind::CONSTANT;
    if (ConsumePrefix(sInside, "a0.x")) {
        reg.bRelative = true;
        sInside = Trim(sInside);
        if (sInside.empty()) {
            reg.nIndex = 0;
            return true;
        }
        bool bMinus = sInside.front() == '-';
        if (!bMinus && sInside.front() != '+')
            return false;
        sInside.remove_prefix(1);
        // The sign has already been taken, so a second one as in "a0.x + -3" is refused. For "a0.x
        // - 3" the number parsed is 3 and the stored offset becomes -3.
        if (!ParseInteger(sInside, reg.nIndex) || reg.nIndex < 0)
            return false;
        if (bMinus)
            reg.nIndex = -reg.nIndex;
        return true;
    }
    return ParseInteger(sInside, reg.nIndex);
}

// The register at the start of sText; sText keeps what follows it.
bool ParseRegister(std::string_view& sText, ShaderRegister& reg)
{
    reg = ShaderRegister{};
    if (ConsumePrefix(sText, "c[")) {
        size_t nClose = sText.find(']');
        if (nClose == std::string_view::npos || !ParseConstantIndex(sText.substr(0, nClose), reg))
            return false;
        // Only the register is consumed: "c[a0.x + 4].xyz" leaves ".xyz" for the caller to read as
        // a swizzle or mask.
        sText.remove_prefix(nClose + 1);
        return true;
    }
    struct Prefix {
        const char* pName;
        ShaderRegisterKind eKind;
    };
    // Longer names first, so that "opos" is not read as something shorter.
    constexpr Prefix PREFIXES[] = {{"opos", ShaderRegisterKind::POSITION}, {"ofog", ShaderRegisterKind::FOG_OUT},
                                   {"fog", ShaderRegisterKind::FOG},        {"od", ShaderRegisterKind::COLOR},
                                   {"ot", ShaderRegisterKind::TEXCOORD},   {"a", ShaderRegisterKind::ADDRESS},
                                   {"r", ShaderRegisterKind::TEMP},        {"v", ShaderRegisterKind::INPUT},
                                   {"c", ShaderRegisterKind::CONSTANT},    {"t", ShaderRegisterKind::TEXTURE}};
    // The first prefix that matches decides the kind; if its number is then missing the register
    // is refused and no later prefix is tried.
    for (const Prefix& prefix : PREFIXES) {
        if (!ConsumePrefix(sText, prefix.pName))
            continue;
        reg.eKind = prefix.eKind;
        // These three exist once and carry no number, so whatever follows the name is left in
        // sText.
        if (reg.eKind == ShaderRegisterKind::POSITION || reg.eKind == ShaderRegisterKind::FOG_OUT ||
            reg.eKind == ShaderRegisterKind::FOG)
            return true;
        size_t nDigits = 0;
        while (nDigits < sText.size() && std::isdigit(static_cast<unsigned char>(sText[nDigits])))
            ++nDigits;
        // Digits end at the first other character: "c12.x" gives index 12 and leaves ".x", while a
        // bare "r" is refused.
        if (nDigits == 0 || !ParseInteger(sText.substr(0, nDigits), reg.nIndex))
            return false;
        sText.remove_prefix(nDigits);
        return true;
    }
    return false;
}

// The position and colour letters are two names for the same four components; -1 marks any other
// character, and both callers rely on it being negative.
int ComponentIndex(char c)
{
    switch (c) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
    }
}

bool ParseSwizzle(std::string_view sLetters, uint8_t (&aSwizzle)[4])
{
    if (sLetters.empty() || sLetters.size() > 4)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        // A short swizzle repeats its last letter: "xy" becomes 0, 1, 1, 1 and "w" becomes 3, 3,
        // 3, 3.
        int nComponent = ComponentIndex(sLetters[std::min(i, sLetters.size() - 1)]);
        if (nComponent < 0)
            return false;
        aSwizzle[i] = static_cast<uint8_t>(nComponent);
    }
    return true;
}

bool ParseWriteMask(std::string_view sLetters, uint8_t& nMask)
{
    nMask = 0;
    int nLast = -1;
    for (char c : sLetters) {
        int nComponent = ComponentIndex(c);
        // Letters must strictly ascend, which refuses both "zx" and "xx". Since nLast starts at
        // -1, an unknown letter's -1 fails the same test. "xz" passes and gives 1 | 4 = 5.
        if (nComponent <= nLast)
            return false;
        nMask = static_cast<uint8_t>(nMask | (1u << nComponent));
        nLast = nComponent;
    }
    return nMask != 0;
}

bool ParseSource(std::string_view sText, ShaderSource& source)
{
    source = ShaderSource{};
    sText = Trim(sText);
    if (ConsumePrefix(sText, "-"))
        source.bNegate = true;
    sText = Trim(sText);
    // No register name begins with a digit, so a leading 1 can only start the "1-r0" form.
    if (sText.substr(0, 1) == "1") {
        std::string_view sRest = Trim(sText.substr(1));
        if (!ConsumePrefix(sRest, "-"))
            return false;
        // The complement fills the single modifier slot, so a later "_bias" or "_bx2" is refused.
        source.eModifier = SourceModifier::COMPLEMENT;
        sText = Trim(sRest);
    }
    if (!ParseRegister(sText, source.reg))
        return false;
    bool bSwizzled = false;
    // Swizzle and modifier may come in either order, each at most once. Each pass either consumes
    // text or returns, so the loop ends.
    while (!sText.empty()) {
        if (sText.front() == '.' && !bSwizzled) {
            size_t nEnd = sText.find('_');
            // For ".xy_bias" nEnd is 3, so the two letters after the point are taken. Without an
            // underscore, npos as the count takes all the rest.
            if (!ParseSwizzle(sText.substr(1, nEnd == std::string_view::npos ? nEnd : nEnd - 1), source.aSwizzle))
                return false;
            bSwizzled = true;
            sText.remove_prefix(nEnd == std::string_view::npos ? sText.size() : nEnd);
        } else if (source.eModifier == SourceModifier::NONE && ConsumePrefix(sText, "_bias")) {
            source.eModifier = SourceModifier::BIAS;
        } else if (source.eModifier == SourceModifier::NONE && ConsumePrefix(sText, "_bx2")) {
            source.eModifier = SourceModifier::BX2;
        } else {
            return false;
        }
    }
    return true;
}

bool ParseDestination(std::string_view sText, ShaderInstruction& instruction)
{
    sText = Trim(sText);
    if (!ParseRegister(sText, instruction.destination))
        return false;
    // A destination without a suffix writes all components. With one, everything after the point
    // must be mask letters, so source modifiers are refused here.
    instruction.nWriteMask = WRITE_ALL;
    if (sText.empty())
        return true;
    return sText.front() == '.' && ParseWriteMask(sText.substr(1), instruction.nWriteMask);
}

// The opcode with its modifiers ("mul_x2_sat").
bool ParseOpcode(std::string_view sWord, ShaderInstruction& instruction, std::string& sError)
{
    // "mul_x2_sat" splits into "mul" and "_x2_sat"; without an underscore the whole word is the
    // name.
    std::string_view sName = sWord.substr(0, sWord.find('_'));
    const OpcodeName* pFound = nullptr;
    for (const OpcodeName& name : OPCODE_NAMES)
        if (sName == name.pName)
            pFound = &name;
    if (pFound == nullptr) {
        sError = "unknown instruction";
        return false;
    }
    instruction.eOpcode = pFound->eOpcode;
    std::string_view sModifiers = sWord.substr(sName.size());
    while (!sModifiers.empty()) {
        // One shift and one "_sat" are allowed, in either order. Once eShift is set the shift
        // branches no longer match, so "_x2_x4" falls through to the error.
        if (instruction.eShift == ResultShift::NONE && ConsumePrefix(sModifiers, "_x2"))
            instruction.eShift = ResultShift::X2;
        else if (instruction.eShift == ResultShift::NONE && ConsumePrefix(sModifiers, "_x4"))
            instruction.eShift = ResultShift::X4;
        else if (instruction.eShift == ResultShift::NONE && ConsumePrefix(sModifiers, "_d2"))
            instruction.eShift = ResultShift::D2;
        else if (!instruction.bSaturate && ConsumePrefix(sModifiers, "_sat"))
            instruction.bSaturate = true;
        else {
            sError = "unknown instruction modifier";
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> SplitOperands(std::string_view sText)
{
    std::vector<std::string_view> operands;
    // Blank text means no operands. Otherwise an empty piece, as in "r0,,r1" or after a trailing
    // comma, is kept as an empty operand, which the register parsers then refuse.
    if (Trim(sText).empty())
        return operands;
    size_t nStart = 0;
    for (;;) {
        size_t nComma = sText.find(',', nStart);
        operands.push_back(Trim(sText.substr(nStart, nComma == std::string_view::npos ? nComma : nComma - nStart)));
        if (nComma == std::string_view::npos)
            return operands;
        nStart = nComma + 1;
    }
}

bool ParseInstruction(std::string_view sLine, ShaderInstruction& instruction, std::string& sError)
{
    instruction = ShaderInstruction{};
    // A leading plus marks the instruction as paired with another; spaces may stand between it and
    // the opcode.
    if (ConsumePrefix(sLine, "+")) {
        instruction.bCoissue = true;
        sLine = Trim(sLine);
    }
    size_t nSpace = 0;
    while (nSpace < sLine.size() && !std::isspace(static_cast<unsigned char>(sLine[nSpace])))
        ++nSpace;
    if (!ParseOpcode(sLine.substr(0, nSpace), instruction, sError))
        return false;
    std::vector<std::string_view> operands = SplitOperands(sLine.substr(nSpace));
    // def is handled apart because its last four operands are plain numbers, which ParseSource
    // would refuse.
    if (instruction.eOpcode == ShaderOpcode::DEF) {
        if (operands.size() != 5 || !ParseDestination(operands[0], instruction)) {
            sError = "def takes a constant register and four numbers";
            return false;
        }
        for (size_t i = 0; i < 4; ++i)
            if (!ParseFloat(operands[i + 1], instruction.aValues[i])) {
                sError = "def takes a constant register and four numbers";
                return false;
            }
        return true;
    }
    if (operands.empty()) {
        if (instruction.eOpcode != ShaderOpcode::NOP) {
            sError = "wrong number of operands";
            return false;
        }
        return true;
    }
    if (!ParseDestination(operands[0], instruction)) {
        sError = "bad destination register";
        return false;
    }
    // One destination and at most three sources pass, which keeps the index into aSources at 2 or
    // less. Whether the count suits the opcode is not decided here.
    if (operands.size() > 4) {
        sError = "wrong number of operands";
        return false;
    }
    instruction.nSourceCount = static_cast<uint8_t>(operands.size() - 1);
    for (size_t i = 1; i < operands.size(); ++i)
        if (!ParseSource(operands[i], instruction.aSources[i - 1])) {
            sError = "bad source register";
            return false;
        }
    return true;
}

// Expects trimmed, lower-case text and matches it exactly, with no spaces inside. "ps.1.3" gives a
// pixel shader with minor version 3.
bool ParseVersion(std::string_view sLine, ShaderProgram& program)
{
    if (sLine == "vs.1.1") {
        program.eKind = ShaderKind::VERTEX;
        program.nMinorVersion = 1;
        return true;
    }
    if (sLine.size() == 6 && sLine.substr(0, 5) == "ps.1." && sLine[5] >= '0' && sLine[5] <= '3') {
        program.eKind = ShaderKind::PIXEL;
        program.nMinorVersion = static_cast<uint8_t>(sLine[5] - '0');
        return true;
    }
    return false;
}

// The line without its comment.
std::string_view StripComment(std::string_view sLine)
{
    // npos is the largest size_t, so the minimum picks whichever comment mark comes first, and
    // with neither present substr keeps the whole line.
    size_t nComment = std::min(sLine.find(';'), sLine.find("//"));
    return Trim(sLine.substr(0, nComment));
}

} // namespace

// On failure program still holds the instructions accepted before the refused line, so callers
// should use it only after true.
bool ParseShader(std::string_view sSourceName, std::string_view sText, uint32_t nFirstLine, ShaderProgram& program,
                 std::string& sError)
{
    program = ShaderProgram{};
    bool bVersion = false;
    uint32_t nLine = nFirstLine;
    // Captures nLine by reference, so the message carries the line being read at the time of the
    // call. It quotes the raw line, with its case and comment.
    auto Refuse = [&](const std::string& sReason, std::string_view sLineText) {
        sError = std::string(sSourceName) + "(" + std::to_string(nLine) + "): " + sReason + ": " +
                 std::string(Trim(sLineText));
        return false;
    };
    // The line count sits in the loop header so that blank and skipped lines count too. At the
    // last line nStart becomes size + 1, which ends the loop even when the text has no final
    // newline.
    for (size_t nStart = 0; nStart <= sText.size(); ++nLine) {
        size_t nEnd = sText.find('\n', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = sText.size();
        std::string_view sRawLine = sText.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        // This string owns the lowered text that the parsers' views point into, so it must outlive
        // the parsing of its line.
        std::string sStatement = Lower(StripComment(sRawLine));
        if (sStatement.empty())
            continue;
        if (!bVersion) {
            if (!ParseVersion(sStatement, program))
                return Refuse("the shader must begin with vs.1.1 or ps.1.0 .. ps.1.3", sRawLine);
            bVersion = true;
            continue;
        }
        ShaderInstruction instruction;
        std::string sReason;
        // The check runs only on an instruction that parsed, and sees the program as it stood
        // before that instruction is added.
        if (!ParseInstruction(sStatement, instruction, sReason) ||
            !CheckShaderInstruction(program, instruction, sReason))
            return Refuse(sReason, sRawLine);
        program.instructions.push_back(instruction);
    }
    // Reached when the text holds nothing but blank lines and comments.
    if (!bVersion) {
        sError = std::string(sSourceName) + ": the shader is empty";
        return false;
    }
    return true;
}

bool AssembleShader(std::string_view sSourceName, std::string_view sText, uint32_t nFirstLine,
                    std::vector<uint32_t>& code, std::string& sError)
{
    ShaderProgram program;
    if (!ParseShader(sSourceName, sText, nFirstLine, program, sError))
        return false;
    // Written only after the whole text has parsed, so a failure leaves the caller's code as it
    // was.
    code = EncodeShader(program);
    return true;
}

} // namespace Platform
