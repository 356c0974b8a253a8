# Shortcuts for the scripts; the scripts are the source of truth.
.PHONY: run test bench
run:
	scripts/demo
test:
	scripts/test
bench:
	scripts/bench
