#include "run.hpp"

int main() { brisvelde::run(); }
