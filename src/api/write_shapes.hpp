/*
 * Holds the exact texts each create and update handler sends back. Each WriteShape lists three
 * things in order: the error reply, the success reply, and how an unreadable body is reported. The
 * record handlers receive one of these constants per endpoint. Because clients compare the texts,
 * the wording, spacing and capital letters here are part of the interface.
 */
#pragma once
// The messages of every create and update handler: error reply, result reply,
// and how a body that cannot be read is reported. Clients compare these texts.
#include "api/record_handlers.hpp"

namespace api::writes {

// Create handlers.
inline constexpr WriteShape CREATE_LESSON{"error add new Lesson", "added new Lesson", Report::console};
// Classroom and Group are the only creates whose report is not console.
inline constexpr WriteShape CREATE_CLASSROOM{"error add new classroom", "added new classroom", Report::showError};
inline constexpr WriteShape CREATE_GROUP{"error add new Group", "added new Group", Report::none};
inline constexpr WriteShape CREATE_SPECIALTY{"error add new Specialty", "added new Specialty", Report::console};
inline constexpr WriteShape CREATE_STUDYPLAN{"error add new StudyPlan", "added new StudyPlan", Report::console};
inline constexpr WriteShape CREATE_SUBJECT{"error add new Subject", "added new Subject", Report::console};
inline constexpr WriteShape CREATE_SUBJECTOFPLAN{"error add new Subjectofplan", "added new Subjectofplan",
                                                 Report::console};
inline constexpr WriteShape CREATE_SUBJECTTYPE{"error add new Subjecttype", "added new Subjecttype", Report::console};
inline constexpr WriteShape CREATE_TEACHER{"error add new teacher", "added new teacher", Report::console};
inline constexpr WriteShape CREATE_SCHEDULEOFGROUP{"error add new ScheduleOfGroup", "added new ScheduleOfGroup",
                                                   Report::console};
// Both the module and the cycle endpoint answer a creation with the cycle's texts.
inline constexpr WriteShape CREATE_MODULE{"error add new cycle", "added new cycle", Report::console};
inline constexpr WriteShape CREATE_CYCLE{"error add new cycle", "added new cycle", Report::console};

// Update handlers.
inline constexpr WriteShape UPDATE_ATTESTATION{"error update Attestation", "updated Attestation", Report::showError};
inline constexpr WriteShape UPDATE_LESSON{"error update Lesson", "updated Lesson", Report::showError};
// The only success text with a leading "Successfully". It is also, with Group, one of just two
// updates whose report is not showError.
inline constexpr WriteShape UPDATE_CLASSROOM{"error update Classroom", "Successfully updated Classroom",
                                             Report::console};
// Group uses Report::none for both its create and its update.
inline constexpr WriteShape UPDATE_GROUP{"error update Group", "updated Group", Report::none};
inline constexpr WriteShape UPDATE_SPECIALTY{"error update specialty", "updated specialty", Report::showError};
inline constexpr WriteShape UPDATE_STUDYPLAN{"error update StudyPlan", "updated StudyPlan", Report::showError};
inline constexpr WriteShape UPDATE_SUBJECT{"error update subject", "updated subject", Report::showError};
inline constexpr WriteShape UPDATE_SUBJECTOFPLAN{"error update Subjectofplan", "updated Subjectofplan",
                                                 Report::showError};
inline constexpr WriteShape UPDATE_SUBJECTTYPE{"error update subjecttype", "updated subjecttype", Report::showError};
inline constexpr WriteShape UPDATE_TEACHER{"error update teacher", "updated teacher", Report::showError};
inline constexpr WriteShape UPDATE_SCHEDULEOFGROUP{"error update ScheduleOfGroup", "updated ScheduleOfGroup",
                                                   Report::showError};
// Unlike the creates, module and cycle updates answer with their own separate texts.
inline constexpr WriteShape UPDATE_MODULE{"error update module", "updated module", Report::showError};
inline constexpr WriteShape UPDATE_CYCLE{"error update cycle", "updated cycle", Report::showError};

}  // namespace api::writes
