#pragma once
// PauseButton lives with the pause panel.
#include "ui/PausePanel.h"
