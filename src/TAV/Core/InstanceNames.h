#pragma once
// Lookups between ids, names and instances through the id map.
#include <cstdint>

class TInstance;

const char* GetNameOfId(uint32_t nId);
TInstance* FindInstanceById(uint32_t nId);
// The instance that carries the id of the name (in any letter case), or NULL.
TInstance* FindInstanceByName(const char* pName);
// "NULL" for NULL, else the name of the instance's id or NULL.
const char* GetNameOfInstance(const TInstance* pInstance);
// 0 for NULL.
uint32_t GetIdOfInstance(const TInstance* pInstance);
// "(null)" for NULL, else the instance's name or, without one, its class name.
const char* GetNameOrClassName(const TInstance* pInstance);
// TInstance::SetName, for an instance that may be NULL.
void SetInstanceName(TInstance* pInstance, const char* pName);
void DumpIdMap();
