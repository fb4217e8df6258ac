#pragma once
// The properties a class cannot work without (TAV_REQUIRED_PROPERTY in PropertyBlock.h): the
// package reader names each one an instance holds no value for once, before the instance is
// initialised, at the line of the property (else of the instance).
#include <vector>

class TFactoryNode;
class TInstance;

// The required properties of the instance's class and its bases that hold no value: a NULL
// reference (or one whose instance died), a text empty, blank or "notset". In declaration order, a base class's before its derived
// class's; a name declared again by a derived class stands once, as the derived class declares it.
std::vector<const TFactoryNode*> FindUnsetRequired(TInstance* pInstance);
