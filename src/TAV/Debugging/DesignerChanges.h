#pragma once
// The values a designer changed in the debug menu, instance by instance: each property's text as
// it stood before the menu first changed it. Save Object names, in the saved document, the
// properties whose text now differs from it, so that what the game itself moved since the load
// (transforms, timers, flags) can be told from the designer's changes when the document goes back
// into its package. A property stepped away and back again is no change. An instance's record
// dies with the instance.
#include <string>

class IPropertyDesigner;
class TInstance;

// Called before the menu changes the property; only the first call of a property keeps its text.
void NoteDesignerEdit(TInstance* pInstance, const char* pProperty, IPropertyDesigner* pDesigner);
// The instance's properties that differ from their text before the first change, separated by
// blanks, in the order they were first changed; empty when there is none.
std::string ListDesignerChanges(TInstance* pInstance);
