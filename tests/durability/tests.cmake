# The kill test walks the built game.
add_dependencies(test_durability cadence)
