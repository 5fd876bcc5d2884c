#include "color/color.hpp"
