// The timetable generator.
