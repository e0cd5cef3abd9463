// The subsystem library needs one source until its first unit lands here.
