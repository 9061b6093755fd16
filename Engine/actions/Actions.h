#pragma once

// Every engine action in one include.
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "actions/ActionTween.h"
#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/Easing.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
