#include "run.hpp"

int main() { return brisvelde::run(); }
