#include "records/qm_const.h"
