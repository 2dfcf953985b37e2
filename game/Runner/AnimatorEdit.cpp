#include "game/Runner/AnimatorEdit.h"
