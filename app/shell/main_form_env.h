#pragma once
// File > Settings...: the preferences dialog filled from the settings; on OK the
// settings it hands back, and the windows that show them brought up to date.

#include "app/settings/env_values.h"

namespace sarn {

class TFormEnv;
class TMainForm;

// The dialog, a child of the main window, made once (at start-up, so that the
// translation pass finds it).
TFormEnv* FormEnv();

// What the dialog edits, as the main window holds it now.
TEnvValues EnvValuesOf(const TMainForm& form);
// The values handed back, into the configuration, the shared settings and the
// file-lock settings (saves take their side-file options from the configuration).
void StoreEnvValues(const TEnvValues& values, TMainForm* form);

// The whole exchange: fill, run modally (through the document commands' dialog hook),
// and on OK store and refresh. Nothing changes on Cancel.
void ActionFileEnvExecute(TMainForm* form);

}  // namespace sarn
