#pragma once
// References to instances that the program made as it ran: their ids ($8xxxxxxx) are the run's
// own, which another run gives to other instances, or to none. A package written to load as its
// sources did leaves them out, and a saved object read back in another run does not follow them.
#include <cstdint>
#include <vector>

class TXmlElement;

// A reference ("REF:" and an id, as the writer writes one, blanks around it allowed) whose id
// the run gave; rId is that id.
bool NamesRunTimeInstance(const char* pText, uint32_t& rId);

struct TRunTimeReference {
    const TXmlElement* pValue; // the value element whose text it is
    const char* pText;
    uint32_t nId;
};

// Each such reference at or under pElement, in the file's order.
void FindRunTimeReferences(const TXmlElement* pElement, std::vector<TRunTimeReference>& rFound);
