#pragma once

#include "format/b.h"
