#include "Runner/AnimatorEdit.h"
