/**
 * The record fields every sync document selects under `items`, store by store: what the page
 * pulls is what its local rows receive. This is the one copy of these field lists — the sync
 * documents are generated from it and the stand-in school server builds its record types from it
 * — so the page and the server cannot drift apart.
 *
 * Plain data and plain functions only (no imports): the page and the stand-in server both import it.
 *
 * Notation: "a, b {c, d {e}}" — braces hold the fields selected inside an object or a list of
 * objects. Commas are insignificant in GraphQL, so the text is also a valid selection set body.
 */

/** Typed pulls of the administrator, by store (the whole-record pulls select no fields). */
export const ADMIN_PULL_SELECTIONS: Readonly<Record<string, string>> = {
  school:
    'isActive, awardCategories, sessionSettings {spansTwoYears}, id, updatedAt, name, email, phone, role, hasSignInSystem, lastLogin, dateCreated, joinCode, emailVerification {verified, verifiedAt}, profile {description, motto, website, contactEmail, establishedYear}, address {city, street, state, country, zip}, location {longitude, latitude}, branding {banner, logo, signature, stamp, themeColor}, accountSetup {basicSetupCompleted, systemConfigurationSet, feesStructureSet, profileCompleted, reportPreferencesSet, sessionSetupCompleted, attendanceSettingsSet}, session {id}, educationSystem {system, terms, cass, cassPercentages, categories {id, name, classes}, classes}, feesStructure, paystackSubaccount {code, bankCode, bankName, accountNumber, accountName, feeBearer, status, createdAt}, feeTypes {id, name, isVisible, order}, markAttendanceSettings {markLateAfter, markAbsentAfter, closeTime, maxAbsentDays, gateEnabled, notifyGateEntry, notifyGateExit, smsOnAbsence, smsOnArrivalAfterAbsence, consecutiveAbsenceAlertDays, saturdayAttendance, sundayAttendance}, staffAttendanceSettings {markLateAfter, markAbsentAfter, closeTime, maxAbsentDays, enabled, geofencingEnabled, radiusMeters, saturdayAttendance, sundayAttendance, gateCardScanning}, systemConfiguration {allowParentAccess, enableGradingOverrides, enableOnlineExams, noOfPeriods, parentCommunication, privacy, signupOption}, reportPreferences {administrativeDetailsSettings {showClassTeacher, showFinalYearAverage, showNoOfStudents, showPosition, showPrincipalSignature, showStamp, showSubjectTeacher, showTeacherSignature}, affectiveAreasSettings {showAttentiveness, showAttitude, showCooperation, showHonesty, showLeadershipSkills, showNeatness, showPoliteness, showPunctuality, showRespect, showVerbalFluency}, attendanceSettings {showDaysPresent, showDaysAbsent, showAttendance}, cognitiveSkillsSettings {showProblemSolving, showCriticalThinking, showCreativity}, extracurricularActivitiesSettings {showSportsParticipation, showClubInvolvement, showArtProjects}, grading {showGradingSystem, showRatingKey}, gradeSystem, psychomotorSkillsSettings {showCraftSkills, showDance, showDrama, showDrawing, showHandwriting, showMusicalSkills, showPhysicalFitness, showSports}, ratingKeys, remarksSettings {defaultAcademicSummary, defaultBehavioralNote, showAcademicSummary, showBehavioralNote, showGrade, showParentFeedback, showRemark, showSubjectTeacherComment}, reportCardSettings {showReportCardTitle, showReportCardDate, showWatermark, reportCardTitle, style}, analyticsSettings {showToStudents, showClassComparison, showTrends, showStatistics}, disciplinarySettings {showToStudents, showToParents}, schoolDetailsSettings {showSchoolLogo, showStamp}, studentDetailsSettings {showAdmissionNo, showDateOfBirth, showGender, showPicture}, weeklyReportTime, weeklyReportDay, healthReportSettings {enabled, dayOfMonth, time, includeStaffNames}, crossSchoolBenchmarking {optedIn, optedInAt}}, policies {id, title, description, dateCreated}, securitySettings {passwordMinLength, requireSpecialChar, sessionTimeoutMinutes, maxLoginAttempts, lockoutDurationMinutes, twoFactorRequired, auditLogRetentionDays}, apiAccess {enabled, apiKey, apiKeyHint, apiKeyCreatedAt, webhookUrl, allowedOrigins}, dataManagementSettings {autoBackupEnabled, backupFrequencyDays, dataRetentionMonths, allowDataExport}, mobileAppSettings {enabled, allowParentLogin, allowStudentLogin, requirePinLogin, sessionDurationHours}, feedback {id, category, subject, message, status, createdAt}',
  subjects: '_deleted, deletedAt, id, updatedAt, name, type, school {id}, subjectAssignments {id}, category',
  subject_assignments:
    '_deleted, deletedAt, id, updatedAt, school {id}, subject {id}, teacher {id}, classes, createdAt',
  sessions:
    'school {id}, _deleted, deletedAt, id, updatedAt, year, currentTerm, description, isActive, attachments, terms {id}',
  terms: '_deleted, deletedAt, id, updatedAt, name, start, end, cass {id, name, percentage}, session {id}',
  cass: '_deleted, deletedAt, id, updatedAt, name, percentage, dueDate, term {id}',
  students:
    'address {city, state, street}, attendanceStats {present, absent, late, percentage}, attendanceRate, averagePercentage, averagePercentageDifference, awards, behavioralPoints, class {id}, _deleted, deletedAt, department, dob, documents {birthCertificate, transcript, proofOfResidence}, email, extracurriculars {id, name}, externalExamType {id}, firstName, gpa, gradeTrends {termIndex, average}, guardians {name, email, phone, address, relationship}, hasSeenExamGuide, healthInfo {allergies, bloodType, emergencyContact, genotype, medicalConditions}, hobbies, house, id, image, infractions, isExternalCandidate, lastLogin, lastName, nationality, noOfSubjects, notes, phone, preferredLanguage, recentGrades {subject, percentage, name}, religion, role, sex, soo, status, isActive, graduatedAt, graduatingSession {id}, studentId, subjectGradeTrends {subject, trends {termIndex, average}}, subjects {id, name}, school {id}, transportation {route, driver}, transportationSystem, updatedAt, yearAdmitted',
  teachers:
    'attendanceRate, subjects {id}, classSectionId, qualifications {degree, institution, year, id}, teachingLicense {number, expiryDate}, role, specialization, classTeacher, departmentHead, department, documents {id, name, type, url, fileType, issueDate, expiryDate, uploadedAt}, availability {id}, teachingLoad, teachingLoadBreakdown {totalHours, byDay {MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY}}, studentRatings, lessonPlansSubmitted, id, firstName, lastName, email, phone, dob, title, sex, image, address {street, city, state}, addressCoordinates {lat, lng}, emergencyContact {address, name, phone, relationship, email}, school {id}, employmentDate, employmentType, isActive, status, salary, experienceYears, bankDetails {accountName, accountNumber, bankName}, validId {id, image, name}, qualification, certifications, assignedDuties, performanceReviews {review, id}, permissions, lastLogin, createdAt, updatedAt, staffType, _deleted, deletedAt',
  teacher_availability:
    'teacher {id}, basedOn {id}, _deleted, deletedAt, id, updatedAt, availability {day, availablePeriods}, timesRestricted, timesWindows {day, start, end}, fixedSchedules {scheduledBy, day, event, facility {id}, note, period, subject {id}, class {id}, sourceTimetable {id}, timeEnd, timeStart, type}, temporarySchedules {timeStart, timeEnd, event, note, schedulingDate, validUntil}',
  classes: '_deleted, deletedAt, id, updatedAt, school {id}, name, category, status, classNum, year',
  class_sections:
    '_deleted, deletedAt, id, updatedAt, school {id}, class {id}, section, department, classTeacher {id}, roomFacility {id}',
  events:
    'facility {id}, school {id}, _deleted, deletedAt, attendees {id, model}, id, title, category, description, location, type, audience, color, importance, image, startDate, endDate, startTime, endTime, isRecurring, isAllDay, recurrenceRule, term {id}, club {id}, ref, createdBy, updatedBy, createdAt, updatedAt',
  exams:
    '_deleted, deletedAt, id, createdAt, updatedAt, session {id}, term {id}, cass {id}, name, acceptResponses, instructions, isFinalized, examCategory, targetClass, school {id}, event {id}, types {id}, settings {timing {durationMode, lateEntryAllowed, lateEntryGracePeriod, autoSubmitOnEnd, minBriefingWaitSecs}, access {allowedClasses {id}, allowedStudents {id}, excludedStudents {id}, maxAttempts, requireApproval, restrictIfFeesOwed}, behavior {shuffleQuestions, shuffleOptions, showOneQuestionAtATime, allowBackNavigation, randomizePerStudent}, grading {releaseMode, resultReleaseDate, showScore, showCorrectAnswers, showStudentAnswers, passMark}, security {preventTabSwitch, preventCopyPaste, fullscreenMode, trackFocusLoss, maxViolations, autoSubmitOnViolation}, monitoring {allowPause, allowResume, allowForceSubmit, allowTimeExtension}}',
  exam_types:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, exam {id}, event {id}, type, isActive, timeAllowed, questions {id}, settings {navigation {allowBackNavigation, showOneQuestionAtATime}, randomization {shuffleSubjects, shuffleSections, shuffleQuestions, shuffleOptions}, submission {autoSubmitOnTimeUp}}, studentOverrides {extraTime, attemptLimit, allowAccess, student {id}}, invigilators {id, firstName, lastName}',
  questions:
    'name, hasOpenFlags, createdBy, school {id}, _deleted, deletedAt, classNum, comments {comment, date}, createdAt, exam {id}, examType {id}, id, instructions, noOfGrades, paper, sections {id, instructions, name, passage, passageImage, type, electiveAnswerCount, questions {answer, compulsory, difficulty, explanation, id, image, options, points, question, questionType, rubric, section, topic, video, hasOpenFlag, flags {id, context, comment, flaggedAt, resolved}}}, stats, status, subject {id}, teacher {id}, totalPoints, totalQuestions, updatedAt',
  assignments:
    '_deleted, deletedAt, id, updatedAt, school {id}, class {id}, subject {id}, term {id}, teacher {id}, title, description, instructions, allowLateSubmissions, allowResponses, questions {id, question, questionType, difficulty, options {option, image}, answer, explanation, points, image, video, section, topic}, resources {name, url, mimeType, size}, assignmentType, status, opensAt, dueDate, totalPoints, isGraded, weekNumber, submissionCount, gradedCount, averageScore, isOverdue',
  student_exam_sessions:
    '_deleted, deletedAt, id, updatedAt, school {id}, student {id}, exam {id}, examType {id}, status, startedAt, submittedAt, pausedAt, timeAllowedSecs, timeUsedSecs, timeTaken, extraTimeSecs, questionsAnswered, totalQuestions, violations, attemptNumber, responses {subjectId, sectionId, id, answer}, lastTarget {subject, section, question}',
  exam_access_codes:
    '_deleted, deletedAt, id, updatedAt, code, exam {id}, examType {id}, school {id}, maxUses, usesCount, isActive, expiresAt, createdBy {id}, redemptions {student {id}, redeemedAt}',
  timetable_constraints:
    '_deleted, deletedAt, id, updatedAt, school {id}, category, version, constraints {day, periods {events {event, note, facility {id}, subject {id}, teacher {id}}, fixed, locked, name, number, timeEnd, timeStart}}',
  equipment:
    '_deleted, deletedAt, createdAt, description, id, school {id}, images, isGrouped, name, quantity, type, updatedAt',
  equipment_units:
    '_deleted, deletedAt, assignedTo, condition, createdAt, id, image, isAvailable, label, lastUsed, location, manufacturer, model, parent {id}, purchaseDate, purchasePrice, school {id}, serialNumber, status, updatedAt, warrantyExpiry',
  facilities:
    'group, school {id}, _deleted, deletedAt, facilityAvailability {day, availablePeriods}, lessonRestricted, lessonWindows {day, start, end}, fixedBookings {scheduledBy, day, event, note, period, class {id, class {id, name, classNum}}, subject {id}, timeEnd, timeStart, type}, capacity, createdAt, description, features, id, images, isAvailable, location, name, shared, status, type, updatedAt',
  awards:
    '_deleted, deletedAt, applicableTo, auto, category, createdAt, criteria {basedOn, score, subject {name, id}}, description, id, isCustom, isActive, school {id}, title, updatedAt',
  award_assignments: '_deleted, deletedAt, id, updatedAt, school {id}, award {id}, session {id}, term {id}, awardee',
  vote_sessions:
    '_deleted, deletedAt, id, updatedAt, school {id}, session {id}, term {id}, title, description, status, decidedBy, initiatedBy, remarks, applicableTo, duration {start, end}, voteSessionModel, nominees {id, nominee, isSelected, isDisqualified, disqualifiedReason, disqualifiedOn, disqualifiedBy, voteCount}, result {id, result}, voteRecords {id, voter, nominee, votedOn, comment, isPending, isRejected}',
  weekly_reports:
    'teacher {id}, generatedAt, _deleted, deletedAt, id, class {id}, term {id}, school {id}, student {id}, weekStart, weekEnd, status, isAutoGenerated, isSent, isSentAt, submittedAt, reviewedAt, acknowledgedAt, createdAt, updatedAt, attendancePercentage, overallPerformance, reviewedBy, acknowledgedBy, academicProgress {subject {id}, subjectName, averageGrade, performance, autoGeneratedComment, manualComment, homework {totalAssigned, totalSubmitted, averageScore, completionRate, quality}, assessments {type, score, percentage, date}}, behavioralNotes {attendance {daysPresent, daysAbsent, daysExcused, tardiness, totalSchoolDays}, behavioralPoints, conduct, notes}, strengths, areasForImprovement, teacherComments, parentComments',
  attendance:
    '_deleted, deletedAt, id, updatedAt, school {id}, student {id}, class {id}, term {id}, date, status, late, markedBy, source, reason, timein, timeout',
  grade_records:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, student {id}, subject {id}, question {id}, cass {id}, term {id}, terminalReport {id}, createdBy, type, attempts, percentage, totalPoints, totalQuestions, comment, aiUsed, aiOverallFeedback, aiTotalScore, aiMaxPossibleScore, reviewStatus, reviewedBy {id}, reviewedAt, teacherTotalScore, teacherOverallFeedback, deletionStatus, deletionRequestedBy {id}, deletionRequestedAt, deletionReason, deletionReviewedBy, deletionReviewedAt, deletionRejectionReason, regradedAt, submittedAnswers {answer, feedback, id, score, subjectId, sectionId}, modificationLock, modificationRequestStatus, modificationRequestedBy {id}, modificationRequestedAt, modificationRequestReason, modificationReviewedBy, modificationReviewedAt, modificationRejectionReason, modificationHistory {id, modifiedBy, modifiedAt, reason, action, previousPercentage, newPercentage}, aiAnswers {questionId, aiUsed, aiCriteria {name, score, maxScore, feedback}, aiFeedback, aiTotalScore, aiMaxPossibleScore, teacherAdjustedScore, teacherFeedback}',
  transportation:
    'name, description, type, _deleted, deletedAt, id, updatedAt, school {id}, registrationNumber, seatingCapacity, driver {id}, route, status, lastInspectionDate, odometerReading',
  vehicle_movements:
    '_deleted, deletedAt, id, createdAt, updatedAt, vehicle {id}, event, timestamp, location {latitude, longitude, description}',
  disciplinary_records:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, student {id}, reportedBy, term {id}, session {id}, date, category, severity, title, description, actionTaken, resolution, status, parentNotified, witnesses, attachments',
  notifications: '_deleted, deletedAt, id, createdAt, updatedAt, title, message, type, isRead, channel, recipient',
  terminal_reports:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, student {id}, class {id}, classTeacher {id}, session {id}, term {id}, classNo, year, position, status, isAutoGenerated, generatedAt, submittedAt, reviewedAt, acknowledgedAt, acknowledgedBy, overallAverage, parentFeedback, academicProgress {subject {id}, subjectName, cumulativeAverage, performance, trend, comparedToPreviousTerm {previousAverage, difference, direction}, classComparison {classAverage, rank, classSize}, teacherComment, grade}, stats {classAverage, highestScoreInClass, lowestScoreInClass, passRate, subjectsAboveClassAverage, subjectsBelowClassAverage, overallTrend}, affectiveAreas {attentiveness, attitude, cooperation, honesty, leadershipSkills, neatness, politeness, punctuality, respect, verbalFluency}, cognitiveSkills {problemSolving, criticalThinking, creativity}, psychomotorSkills {craftSkills, dance, drama, drawing, handwriting, musicalSkills, physicalFitness}, extracurricularActivities {artProjects, clubInvolvement, sportsParticipation}, attendance {attendance, daysAbsent, daysPresent, totalDays}, remarks {academicSummary, behavioralNote}',
  mid_term_reports:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, student {id}, class {id}, term {id}, teacher {id}, status, isAutoGenerated, generatedAt, submittedAt, reviewedAt, acknowledgedAt, acknowledgedBy, overallGPA, overallPerformance, attendancePercentage, teacherComments, parentComments, strengths, areasForImprovement, recommendations, academicGoals {id, goal, achieved, progress}, behavioralNotes {behavioralPoints, conduct, disciplinaryActions, notes, attendance {totalDaysPresent, totalDaysAbsent, totalDaysExcused, totalTardiness, totalSchoolDays, attendanceRate}}, academicProgress {id, subject {id}, subjectName, cumulativeAverage, performance, trend, autoGeneratedComment, manualComment, classParticipation, effortLevel, assessments {totalAssignments, totalQuizzes, totalTests, averageAssignmentScore, averageQuizScore, averageTestScore}, homework {totalAssigned, totalSubmitted, averageScore, completionRate, quality}, cass {cass {id}, name, weight, score, recordCount, date}, classComparison {classAverage, rank, classSize}, comparedToPreviousTerm {previousAverage, difference, direction}, assessmentDetails {id, type, score, percentage, date}}',
  library_books:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, title, author, isbn, category, publisher, publicationYear, totalCopies, image, status',
  book_loans:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, book {id}, borrower {id, model}, issuedBy {id, model}, dateBorrowed, dueDate, dateReturned, status, conditionOnReturn, notes',
  vehicle_assignments:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, vehicle {id}, staff {id}, role, startDate, endDate, status, notes',
  trip_sessions:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, vehicle {id}, driver {id}, route, purpose, startTime, endTime, startOdometer, endOdometer, fuelUsed, passengerCount, status, issuesReported, notes',
  wards:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, name, sex, warden {id}, assistantWardens {id}, description, status',
  rooms:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, roomNumber, floor, capacity, sex, status, notes, images',
  room_allocations:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, room {id}, ward {id}, student {id}, session {id}, dateAllocated, dateVacated, status, notes',
  duty_rosters:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, staff {id}, dutyType, date, startTime, endTime, status, report, submittedAt',
  activity_schedules:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, title, type, description, date, startTime, endTime, conductedBy {id}, status, report, submittedAt',
  non_teaching_staff:
    '_deleted, deletedAt, id, updatedAt, staffType, school {id}, firstName, lastName, email, phone, dob, title, sex, image, status, employmentType, employmentDate, experienceYears, isActive, supervisor {id}, subordinates {id}, assignedDuties, validId {id, image, name}, documents {id, name, type, url, fileType, issueDate, expiryDate, uploadedAt}, addressCoordinates {lat, lng}, salary, qualification, lastLogin, address {street, city, state}, emergencyContact {address, name, phone, relationship, email}, bankDetails {accountName, accountNumber, bankName}, certifications, permissions, role, roleCategory, department, shift, assignedEquipment {id, name, serialNumber, assignedDate}, license {number, type, expiryDate}',
  staff_attendance:
    '_deleted, deletedAt, id, updatedAt, school {id}, staff {id}, term {id}, date, status, late, earlyDeparture, staffType, signInTime, signOutTime, reason, notes, markedBy, location {latitude, longitude}',
  staff_movement_logs:
    '_deleted, deletedAt, id, updatedAt, school {id}, staff {id}, staffType, attendance {id}, date, timestamp, eventType, action, duringSchoolHours, distance, excuseReason, syncStatus, deviceId, notes, location {latitude, longitude}',
  payments:
    'paystackSubaccountCode, _deleted, deletedAt, id, updatedAt, school {id}, student {id}, invoice {id}, term {id}, session {id}, amount, paymentType, date, paymentMethod, receiptNumber, status, description, paystackReference, recordedBy, reversedAt, reversalReason, reconciledAt, reconciliationRef',
  invoices:
    '_deleted, deletedAt, id, updatedAt, school {id}, student {id}, term {id}, session {id}, items {description, amount}, totalAmount, dueDate, createdBy',
  expenses:
    '_deleted, deletedAt, id, updatedAt, school {id}, category, amount, date, description, payee, term {id}, session {id}, recordedBy',
  equipment_assignments:
    '_deleted, deletedAt, id, updatedAt, equipmentId {id}, assignedTo, quantity, dateAssigned, notes',
  clubs:
    '_deleted, deletedAt, id, updatedAt, school {id}, name, description, category, isActive, maxMembers, duesAmount, duesFrequency, members {id}, activities, leader {id}, staffInCharge {id}, leadershipTeam {id, role, student {id}, assignedDate}, membership {id, student {id}, status, requestedDate, decidedDate, decidedBy, duesByTerm {term {id}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}, currentTermDues {term {id}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}}',
  scholarships:
    '_deleted, deletedAt, id, updatedAt, school {id}, student {id}, name, description, type, amount, eligibilityCriteria, sponsor, awardedDate, expirationDate, awardedBy, status, revokedAt, revokedReason',
  teaching_aids:
    '_deleted, deletedAt, id, updatedAt, school {id}, subject {id}, uploadedBy {id}, title, description, type, gradeLevel, fileUrl, dateUploaded, isPublic, tags',
  timetables:
    '_deleted, deletedAt, id, updatedAt, school {id}, class {id}, constraints {day, periods {events {event, note, facility {id}, subject {id}, teacher {id}}, fixed, locked, name, number, timeEnd, timeStart}}, status, syncStatus, version',
  maintenance_logs:
    '_deleted, deletedAt, id, updatedAt, school {id}, ref, reportedBy, issue, status, dateReported, resolutionNote',
  daily_reports: '_deleted, deletedAt, id, updatedAt, date, class {id}, teacher {id}, academicProgress',
  policies:
    '_deleted, deletedAt, id, createdAt, updatedAt, school, category, title, contentType, bodyHtml, pdfUrl, pdfFileName, isPublished, order, createdBy',
  announcements:
    '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, title, message, priority, isActive, expiresAt, createdBy',
  // Not named by any configuration; kept so the document set stays complete.
  assets: '_deleted, deletedAt, id, createdAt, updatedAt, name, school {id}',
};

/**
 * How a teacher's pull differs from the administrator's pull of the same store. Stores without an
 * entry select exactly the administrator's fields.
 */
export interface SelectionRule {
  /** Fields (dotted paths for nested ones) the teacher's document leaves out. */
  without?: readonly string[];
  /** Fields whose sub-selection the teacher's document replaces. */
  replace?: Readonly<Record<string, string>>;
  /** Fields the teacher's document selects in addition, at the end. */
  adding?: string;
}

export const TEACHER_PULL_RULES: Readonly<Record<string, SelectionRule>> = {
  teachers: { replace: { subjects: 'id, classes, subject {id, name}' }, adding: 'schoolId, effectivePermissions' },
  teacher_availability: { without: ['fixedSchedules.class', 'fixedSchedules.sourceTimetable'] },
  // A teacher never receives assignment tombstones.
  assignments: { without: ['_deleted', 'deletedAt'] },
  students: {
    without: [
      'attendanceStats',
      'attendanceRate',
      'averagePercentageDifference',
      'extracurriculars',
      'gradeTrends',
      'hasSeenExamGuide',
      'noOfSubjects',
      'recentGrades',
      'subjectGradeTrends',
    ],
  },
  exams: { without: ['createdAt'] },
  exam_types: { without: ['createdAt'], replace: { invigilators: 'id' } },
  daily_reports: { adding: 'createdAt' },
  teaching_aids: { adding: 'createdAt' },
};

/** Stores whose teacher pull has a selection of its own rather than a variant of the administrator's. */
export const TEACHER_OWN_PULL_SELECTIONS: Readonly<Record<string, string>> = {
  schools:
    'id, updatedAt, name, email, phone, role, hasSignInSystem, lastLogin, dateCreated, session {id}, address {city, street, state, country, zip}, location {longitude, latitude}, branding {banner, logo, signature, stamp, themeColor}, accountSetup {basicSetupCompleted, systemConfigurationSet, feesStructureSet, profileCompleted, reportPreferencesSet, sessionSetupCompleted, attendanceSettingsSet}, educationSystem {system, terms, cass, cassPercentages, categories {id, name, classes}, classes}, feesStructure, markAttendanceSettings {markLateAfter, markAbsentAfter, closeTime, maxAbsentDays, gateEnabled, notifyGateEntry, notifyGateExit, smsOnAbsence, smsOnArrivalAfterAbsence, consecutiveAbsenceAlertDays, saturdayAttendance, sundayAttendance}, staffAttendanceSettings {markLateAfter, markAbsentAfter, closeTime, maxAbsentDays, enabled, geofencingEnabled, radiusMeters, saturdayAttendance, sundayAttendance, gateCardScanning}, systemConfiguration {allowParentAccess, enableGradingOverrides, enableOnlineExams, noOfPeriods, parentCommunication, privacy, signupOption}, reportPreferences {administrativeDetailsSettings {showClassTeacher, showFinalYearAverage, showNoOfStudents, showPosition, showPrincipalSignature, showStamp, showSubjectTeacher, showTeacherSignature}, affectiveAreasSettings {showAttentiveness, showAttitude, showCooperation, showHonesty, showLeadershipSkills, showNeatness, showPoliteness, showPunctuality, showRespect, showVerbalFluency}, attendanceSettings {showDaysPresent, showDaysAbsent, showAttendance}, cognitiveSkillsSettings {showProblemSolving, showCriticalThinking, showCreativity}, extracurricularActivitiesSettings {showSportsParticipation, showClubInvolvement, showArtProjects}, grading {showGradingSystem, showRatingKey}, gradeSystem, psychomotorSkillsSettings {showCraftSkills, showDance, showDrama, showDrawing, showHandwriting, showMusicalSkills, showPhysicalFitness, showSports}, ratingKeys, remarksSettings {defaultAcademicSummary, defaultBehavioralNote, showAcademicSummary, showBehavioralNote, showGrade, showParentFeedback, showRemark, showSubjectTeacherComment}, reportCardSettings {showReportCardTitle, showReportCardDate, showWatermark, reportCardTitle, style}, analyticsSettings {showToStudents, showClassComparison, showTrends, showStatistics}, disciplinarySettings {showToStudents, showToParents}, schoolDetailsSettings {showSchoolLogo, showStamp}, studentDetailsSettings {showAdmissionNo, showDateOfBirth, showGender, showPicture}, weeklyReportTime, weeklyReportDay, healthReportSettings {enabled, dayOfMonth, time, includeStaffNames}, crossSchoolBenchmarking {optedIn, optedInAt}}',
  lesson_notes:
    'id, weekNumber, content, attachment {url, fileName, kind}, hasOpenFlag, flags {id, comment, flaggedBy, flaggedAt, resolved}, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}',
  lesson_summaries:
    'id, weekNumber, content, source, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}',
  lesson_key_points:
    'id, weekNumber, keyPoints {front, back, order}, source, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}',
};

/** The single-page list queries of the on-demand fetch, by store. */
export const LIST_SELECTIONS: Readonly<Record<string, string>> = {
  attendance:
    'id, status, late, markedBy, source, reason, timein, timeout, arrivalTime, departureTime, date, createdAt, updatedAt, _deleted, deletedAt, school {id}, class {id, section}, student {id}, term {id, name}',
  awards:
    'applicableTo, auto, category, createdAt, criteria {basedOn, score, subject {name, id}}, description, id, isCustom, isActive, title, school {id}, updatedAt, _deleted, deletedAt',
  award_assignments:
    'id, award {id}, awardee, school {id}, session {id}, term {id}, createdAt, updatedAt, _deleted, deletedAt',
  cass: 'id, name, percentage, term {id, name}, school {id}, createdAt, updatedAt, _deleted, deletedAt',
  classes:
    'id, name, category, classNum, year, sections {id, section}, school {id}, createdAt, updatedAt, _deleted, deletedAt',
  class_sections:
    'id, section, department, noOfStudents, class {id, name}, classTeacher {id, firstName, lastName}, school {id}, createdAt, updatedAt, _deleted, deletedAt',
  clubs:
    'id, name, description, category, isActive, maxMembers, duesAmount, duesFrequency, members {id}, activities, leader {id}, staffInCharge {id, firstName, lastName}, leadershipTeam {id, role, student {id, firstName, lastName}, assignedDate}, membership {id, student {id, firstName, lastName}, status, requestedDate, decidedDate, decidedBy, duesByTerm {term {id, name}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}, currentTermDues {term {id, name}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}}, school {id}, createdAt, updatedAt, _deleted, deletedAt',
  disciplinary_records:
    'id, student {id, firstName, lastName, studentId}, school {id}, term {id, name, session {year}}, date, title, category, severity, description, actionTaken, resolution, witnesses, attachments, reportedBy, status, parentNotified, parentNotifiedAt, createdAt, updatedAt, _deleted, deletedAt',
  equipment_units:
    'id, label, condition, status, isAvailable, location, assignedTo, serialNumber, manufacturer, model, purchaseDate, purchasePrice, warrantyExpiry, lastUsed, parent {id, name}, school {id}, maintenanceLogs {id, issue, status, dateReported, resolutionNote}, createdAt, updatedAt, _deleted, deletedAt',
  events:
    'id, title, description, location, type, category, audience, attendees {id, model}, color, importance, image, startDate, endDate, startTime, endTime, isRecurring, isAllDay, recurrenceRule, facility {id, name}, term {id, name}, school {id}, ref, createdBy, updatedBy, createdAt, updatedAt, _deleted, deletedAt',
  exams:
    'acceptResponses, cass {name, id}, event {startDate, endDate, startTime, endTime, title}, id, instructions, isFinalized, settings {timing {durationMode, lateEntryAllowed, lateEntryGracePeriod, autoSubmitOnEnd, minBriefingWaitSecs}, access {maxAttempts, requireApproval, restrictIfFeesOwed}, behavior {shuffleQuestions, shuffleOptions, showOneQuestionAtATime, allowBackNavigation, randomizePerStudent}, grading {releaseMode, showScore, showCorrectAnswers, showStudentAnswers, passMark}, security {preventTabSwitch, preventCopyPaste, fullscreenMode, trackFocusLoss, maxViolations, autoSubmitOnViolation}, monitoring {allowPause, allowResume, allowForceSubmit, allowTimeExtension}}, name, totalQuestions, term {id, name}, session {id, year}, school {id}, types {id}, createdAt, updatedAt, _deleted, deletedAt',
  exam_types:
    'createdAt, exam {id}, event {startDate, endDate, startTime, endTime}, id, invigilators {id, firstName, lastName}, isActive, questions {id, subject {id, name}}, school {id}, settings {navigation {allowBackNavigation, showOneQuestionAtATime}, randomization {shuffleSubjects, shuffleSections, shuffleQuestions, shuffleOptions}, submission {autoSubmitOnTimeUp}}, studentOverrides {id, extraTime, attemptLimit, allowAccess}, timeAllowed, type, updatedAt, _deleted, deletedAt',
  facilities:
    '_deleted, deletedAt, facilityAvailability {day, availablePeriods}, fixedBookings {scheduledBy, day, event, note, period, subject {id}, timeEnd, timeStart, type}, capacity, createdAt, description, features, id, images, isAvailable, location, name, shared, status, type, updatedAt',
  questions:
    'classNum, comments {comment, date}, createdAt, exam {id, name, cass {id, name}, session {year}}, examType {id, type}, id, instructions, noOfGrades, paper, sections {id, instructions, name, passage, passageImage, type, electiveAnswerCount, questions {answer, compulsory, difficulty, explanation, id, image, options, points, question, questionType, rubric, section, topic, video, hasOpenFlag, flags {id, context, comment, flaggedAt, resolved}}}, stats, status, subject {id, name}, teacher {id, firstName, lastName}, totalPoints, totalQuestions, updatedAt, _deleted, deletedAt',
  sessions:
    'currentTerm, description, id, isActive, noOfTerms, terms {id, name, start, end, holidays {endDate, id, startDate, title}, cass {id, name, percentage, dueDate}}, year, schoolId',
  students:
    'averagePercentage, classId, id, firstName, lastName, sex, studentId, department, createdAt, updatedAt, _deleted, deletedAt',
  subjects: 'name, id, type, category, school {id}, createdAt, updatedAt, _deleted, deletedAt',
  teachers:
    'subjects {id}, classSectionId, qualifications {degree, institution, year, id}, teachingLicense {number, expiryDate}, role, specialization, classTeacher, departmentHead, department, availability {id}, teachingLoad, studentRatings, lessonPlansSubmitted, id, firstName, lastName, email, phone, dob, title, sex, image, address {street, city, state}, addressCoordinates {lat, lng}, emergencyContact {address, name, phone, relationship, email}, school {id}, employmentDate, employmentType, isActive, status, salary, experienceYears, bankDetails {accountName, accountNumber, bankName}, validId {id, image, name}, qualification, certifications, assignedDuties, performanceReviews {review, id}, permissions, lastLogin, updatedAt, createdAt, staffType, noOfQuestions, noOfSubjects, attendanceRate, _deleted, deletedAt',
  teacher_availability:
    'id, teacherId, teacher {id, firstName, lastName}, school {id}, basedOn {id}, availability {id, day, availablePeriods}, fixedSchedules {id, day, event, note, period, timeStart, timeEnd, type, class {id}, facility {id}, subject {id}}, temporarySchedules {id, timeStart, timeEnd, event, note, schedulingDate, validUntil}, createdAt, updatedAt, _deleted, deletedAt',
  terms:
    'id, name, start, end, session {id, year}, school {id}, cass {id, name, percentage}, createdAt, updatedAt, _deleted, deletedAt',
  vote_sessions:
    'id, title, description, status, decidedBy, initiatedBy, remarks, applicableTo, duration {start, end}, voteSessionModel, nominees {id, nominee, isSelected, isDisqualified, disqualifiedReason, disqualifiedOn, disqualifiedBy, voteCount}, result {id, result}, voteRecords {id, voter, nominee, votedOn, comment, isPending, isRejected}, school {id}, session {id}, term {id}, createdAt, updatedAt, _deleted, deletedAt',
  weekly_reports:
    'id, weekStart, weekEnd, student {id, firstName, lastName, studentId, image}, class {id}, term {id}, school {id}, status, attendancePercentage, overallPerformance, academicProgress {subject {id, name}, subjectName, averageGrade, performance, autoGeneratedComment, homework {completionRate, averageScore}}, behavioralNotes {attendance {daysPresent, daysAbsent, tardiness}, conduct}, createdAt, updatedAt',
};

/**
 * What the sign-in answers and the staff member's own profile select of the signed-in user's
 * record; they fill the same records as the pulls.
 */
/** The calendar event of an exam as the exam operations answer it. */
export const EXAM_EVENT_SELECTION =
  'id, title, description, location, type, category, audience, color, startDate, endDate, startTime, endTime, isRecurring, recurrenceRule, term {id, name}, ref, createdBy, updatedBy, createdAt, updatedAt';

/** An exam's settings with the access lists expanded, as the exam operations answer them. */
export const EXAM_SETTINGS_SELECTION =
  'settings {timing {durationMode, lateEntryAllowed, lateEntryGracePeriod, autoSubmitOnEnd, minBriefingWaitSecs}, access {allowedClasses {id, name}, allowedStudents {id, firstName, lastName}, excludedStudents {id, firstName, lastName}, maxAttempts, requireApproval, restrictIfFeesOwed}, behavior {shuffleQuestions, shuffleOptions, showOneQuestionAtATime, allowBackNavigation, randomizePerStudent}, grading {releaseMode, resultReleaseDate, showScore, showCorrectAnswers, showStudentAnswers, passMark}, security {preventTabSwitch, preventCopyPaste, fullscreenMode, trackFocusLoss, maxViolations, autoSubmitOnViolation}, monitoring {allowPause, allowResume, allowForceSubmit, allowTimeExtension}}';

/** What `createExam` answers of the exam it made. */
export const CREATE_EXAM_SELECTION = `acceptResponses, cass {id, name}, createdAt, updatedAt, id, instructions, name, examCategory, targetClass, session {id, year}, term {id, name}, event {${EXAM_EVENT_SELECTION}}, school {id, name}, ${EXAM_SETTINGS_SELECTION}, isFinalized`;

/**
 * One terminal report as the report card, the administrator's lists and the staff desk read it
 * (the page's fragment `TerminalReportFields`): the stored report with its student, class teacher,
 * class, term with its CASS components, session, the school's letterhead, the grades behind it and
 * the term's disciplinary records.
 */
export const TERMINAL_REPORT_SELECTION =
  'id, status, isAutoGenerated, generatedAt, submittedAt, reviewedAt, acknowledgedAt, position, parentFeedback, student {id, firstName, lastName, studentId, sex}, classTeacher {id, title, firstName, lastName, signature}, class {id, section, class {id, name}}, term {id, name, start, end, cass {id, name, percentage}, session {id, year}}, session {id, year}, school {id, name, email, phone, address {street, city, state, country}, branding {logo, signature, stamp}, educationSystem {cassPercentages}}, grades {id, cass {id, name, percentage}, percentage, cassStatus, comment, subject {id, name}}, remarks {academicSummary, behavioralNote}, attendance {attendance, daysPresent, daysAbsent, totalDays}, affectiveAreas {attentiveness, attitude, cooperation, honesty, leadershipSkills, neatness, politeness, punctuality, respect, verbalFluency}, cognitiveSkills {problemSolving, criticalThinking, creativity}, psychomotorSkills {craftSkills, dance, drama, drawing, handwriting, musicalSkills, physicalFitness}, extracurricularActivities {artProjects, clubInvolvement, sportsParticipation}, academicProgress {subjectName, cumulativeAverage, grade, performance, trend, teacherComment, classComparison {classAverage, rank, classSize}, comparedToPreviousTerm {previousAverage, difference, direction}}, stats {classAverage, highestScoreInClass, lowestScoreInClass, passRate, subjectsAboveClassAverage, subjectsBelowClassAverage, overallTrend}, disciplinaryRecords {id, date, title, category, severity, status, description, actionTaken}';

/**
 * One weekly report as its operations answer it (the page's fragment `WeeklyReportFields`): the
 * report with its student, class section, teacher, term and school.
 */
export const WEEKLY_REPORT_SELECTION =
  'id, weekStart, weekEnd, status, isAutoGenerated, isSent, isSentAt, submittedAt, reviewedAt, acknowledgedAt, createdAt, updatedAt, attendancePercentage, overallPerformance, reviewedBy, acknowledgedBy, student {id, firstName, lastName, studentId}, class {id, section, class {id, name, classNum}}, teacher {id, firstName, lastName}, term {id, name}, school {id, name}, academicProgress {id, subjectName, averageGrade, performance, autoGeneratedComment, manualComment, subject {id, name}, homework {totalAssigned, totalSubmitted, averageScore, completionRate, quality}, assessments {type, score, percentage, date}}, behavioralNotes {attendance {daysPresent, daysAbsent, daysExcused, tardiness, totalSchoolDays}, behavioralPoints, conduct, notes}, strengths, areasForImprovement, teacherComments, parentComments';

/** A weekly report as a list row reads it (`WeeklyReportSummaryFields`). */
export const WEEKLY_REPORT_SUMMARY_SELECTION =
  'id, weekStart, weekEnd, status, isAutoGenerated, isSent, submittedAt, updatedAt, attendancePercentage, overallPerformance, student {id, firstName, lastName, studentId}, class {id, section}, teacher {id, firstName, lastName}, term {id, name}, behavioralNotes {attendance {daysPresent, daysAbsent, totalSchoolDays}, conduct, behavioralPoints}';

/**
 * One mid-term report as its operations answer it (the page's fragment `MidTermReportFields`): the
 * report with its window, student, class teacher, class section, term and every subject's figures.
 */
export const MID_TERM_REPORT_SELECTION =
  'id, status, isAutoGenerated, generatedAt, submittedAt, reviewedAt, acknowledgedAt, teacherComments, parentComments, strengths, areasForImprovement, recommendations, midTermPeriod {startDate, endDate}, student {id, firstName, lastName, studentId}, teacher {id, firstName, lastName}, class {id, section, class {id, name}}, term {id, name, session {id, year}}, academicGoals {goal, achieved, progress}, behavioralNotes {attendance {totalDaysPresent, totalDaysAbsent, totalDaysExcused, totalSchoolDays, attendanceRate}, behavioralPoints, conduct, notes}, academicProgress {id, subject {id}, subjectName, cumulativeAverage, performance, trend, manualComment, autoGeneratedComment, assessments {totalAssignments, totalQuizzes, totalTests, averageAssignmentScore, averageQuizScore, averageTestScore}, homework {totalAssigned, totalSubmitted, averageScore, completionRate, quality}, cass {cass {id}, name, weight, score, recordCount, date}, classComparison {classAverage, rank, classSize}, comparedToPreviousTerm {previousAverage, difference, direction}}';

/** What the administrator's status change answers of a question set. */
export const QUESTION_STATUS_SELECTION = 'id, status, comments {id, comment, date}';

/** A set in the list of drafts teachers are writing: its class level, subject and author. */
export const DRAFT_QUESTION_SELECTION =
  'id, status, class, paper, updatedAt, subject {id, name}, teacher {id, title, firstName, lastName}';

/** What `createQuestion` and `modifyQuestion` answer of the set they wrote. */
export const SAVED_QUESTION_SET_SELECTION =
  'classNum, createdAt, exam {id, name, cass {id, name}, session {year}}, examType {id, type}, grades {attempts, id, percentage, student {firstName, lastName, studentId, id}, submittedAnswers {answer, feedback, id, score, sectionId, subjectId}, totalPoints, totalQuestions}, id, instructions, noOfGrades, paper, sections {id, instructions, name, passage, type, electiveAnswerCount, questions {answer, compulsory, difficulty, explanation, id, image, options, points, question, questionType, rubric, section, topic, video}}, stats, status, subject {id, name}, teacher {id, firstName, lastName}, totalPoints, totalQuestions, updatedAt';

/** What the `question` query answers: the set with its grade records, their students, reviews and AI marks. */
export const QUESTION_VIEW_SELECTION =
  'classNum, comments {comment, date}, createdAt, exam {id, name, cass {id, name}, session {year}}, examType {id, type}, grades {id, subject {id, name}, student {id, firstName, lastName, studentId, image, class {id, section, class {id, name, class}}}, type, percentage, totalPoints, totalQuestions, attempts, aiUsed, aiAnswers {questionId, aiUsed, aiCriteria {name, score, maxScore, feedback}, aiFeedback, aiTotalScore, aiMaxPossibleScore, teacherAdjustedScore, teacherFeedback}, aiOverallFeedback, aiTotalScore, aiMaxPossibleScore, reviewStatus, reviewedBy {id, firstName, lastName}, reviewedAt, teacherTotalScore, teacherOverallFeedback, submittedAnswers {answer, feedback, id, score, sectionId, subjectId}, createdAt, updatedAt}, id, instructions, noOfGrades, paper, sections {id, instructions, name, passage, passageImage, type, electiveAnswerCount, questions {answer, compulsory, difficulty, explanation, id, image, options, points, question, questionType, rubric, section, topic, video, hasOpenFlag, flags {id, context, comment, flaggedAt, resolved}}}, stats, status, subject {id, name}, teacher {id, firstName, lastName}, totalPoints, totalQuestions, updatedAt, _deleted, deletedAt';

/** What `updateExamType` answers of the paper it saved: its exam's name and its invigilators' names too. */
export const UPDATED_EXAM_TYPE_SELECTION = `exam {id, name}, id, isActive, questions {id}, event {${EXAM_EVENT_SELECTION}}, invigilators {id, firstName, lastName}, timeAllowed, settings {navigation {allowBackNavigation, showOneQuestionAtATime}, randomization {shuffleSubjects, shuffleSections, shuffleQuestions, shuffleOptions}, submission {autoSubmitOnTimeUp}}, type`;

/** What a re-grade answers of the grade beyond its stored fields: its student's and reviewer's names. */
export const REGRADED_GRADE_SELECTION =
  'student {id, firstName, lastName, studentId}, reviewedBy {id, firstName, lastName}';

/** Selections of the operations that answer whole records, by store. */
export const OPERATION_SELECTIONS: Readonly<Record<string, string>> = {
  grade_records: REGRADED_GRADE_SELECTION,
  exams: CREATE_EXAM_SELECTION,
  events: EXAM_EVENT_SELECTION,
  exam_types: `_deleted, deletedAt, ${UPDATED_EXAM_TYPE_SELECTION}`,
  exam_access_codes: 'createdAt',
  terminal_reports: TERMINAL_REPORT_SELECTION,
  weekly_reports: `${WEEKLY_REPORT_SELECTION}, ${WEEKLY_REPORT_SUMMARY_SELECTION}`,
  mid_term_reports: MID_TERM_REPORT_SELECTION,
  questions: `${QUESTION_STATUS_SELECTION}, ${DRAFT_QUESTION_SELECTION}, ${SAVED_QUESTION_SET_SELECTION}, ${QUESTION_VIEW_SELECTION}`,
};

export const ACCOUNT_SELECTIONS: Readonly<Record<string, string>> = {
  schools:
    'accountSetup {basicSetupCompleted, systemConfigurationSet, sessionSetupCompleted, profileCompleted, reportPreferencesSet, feesStructureSet, attendanceSettingsSet}, emailVerification {verified}, address {street, city, state, country, zip}, awardCategories, branding {banner, logo, signature, stamp, themeColor}, educationSystem {system, classes, cassPercentages, categories {name, classes}}, session {id}, email, id, name, phone, reportPreferences {healthReportSettings {enabled, dayOfMonth, time, includeStaffNames}, crossSchoolBenchmarking {optedIn, optedInAt}}',
  teachers:
    'address {city, state, street}, availability {basedOn {id}, availability {day, availablePeriods}, fixedSchedules {class {id}, day, event, facility {id, name}, note, period, subject {id, name}, type}}, classSectionId, dob, email, id, image, firstName, lastName, noOfQuestions, noOfStudents, noOfSubjects, questions {id}, phone, schoolId, school {id}, updatedAt, role, title, sex, permissions, effectivePermissions, subjects {subject {name, id}, classes}',
  non_teaching_staff:
    'id, staffType, firstName, lastName, email, phone, dob, title, sex, image, status, isActive, employmentDate, employmentType, salary, experienceYears, qualification, certifications, assignedDuties, permissions, effectivePermissions, lastLogin, createdAt, updatedAt, address {street, city, state}, addressCoordinates {lat, lng}, emergencyContact {name, phone, relationship, email, address}, bankDetails {accountName, accountNumber, bankName}, school {id, name}, nonTeachingRole, roleCategory, department, shift, supervisor {id, firstName, lastName, staffType}, subordinates {id, firstName, lastName, staffType}, assignedEquipment {id, name, serialNumber, assignedDate}, license {number, type, expiryDate}',
};

// ---------------------------------------------------------------------------------------------
// Selection text helpers

/** A parsed selection in document order: field name → nested selection, or null for a leaf. */
export type SelectionTree = Map<string, SelectionTree | null>;

/** Parses "a, b {c, d {e}}". Throws on unbalanced braces, which is a mistake in the tables above. */
export function parseSelection(text: string): SelectionTree {
  const tokens = text.match(/[A-Za-z_][A-Za-z0-9_]*|[{}]/g) ?? [];
  let pos = 0;
  const level = (): SelectionTree => {
    const tree: SelectionTree = new Map();
    while (pos < tokens.length && tokens[pos] !== '}') {
      const name = tokens[pos++];
      if (name === '{') throw new Error(`Selection "${text.slice(0, 60)}…": "{" without a field name`);
      if (tokens[pos] === '{') {
        pos++;
        tree.set(name, level());
        if (tokens[pos++] !== '}') throw new Error(`Selection "${text.slice(0, 60)}…": missing "}"`);
      } else {
        tree.set(name, null);
      }
    }
    return tree;
  };
  const tree = level();
  if (pos !== tokens.length) throw new Error(`Selection "${text.slice(0, 60)}…": stray "}"`);
  return tree;
}

/** The text of a tree, in the notation above. */
export function printSelection(tree: SelectionTree): string {
  return [...tree].map(([name, sub]) => (sub ? `${name} {${printSelection(sub)}}` : name)).join(', ');
}

/** A selection with a rule applied: fields removed, sub-selections replaced, fields appended. */
export function applySelectionRule(base: string, rule: SelectionRule): string {
  const tree = parseSelection(base);
  for (const path of rule.without ?? []) {
    const parts = path.split('.');
    let node: SelectionTree | null | undefined = tree;
    for (const part of parts.slice(0, -1)) node = node?.get(part);
    if (!node || !node.has(parts[parts.length - 1])) throw new Error(`Selection rule: no field "${path}" to leave out`);
    node.delete(parts[parts.length - 1]);
  }
  for (const [field, sub] of Object.entries(rule.replace ?? {})) {
    if (!tree.has(field)) throw new Error(`Selection rule: no field "${field}" to replace`);
    tree.set(field, parseSelection(sub));
  }
  for (const [field, sub] of parseSelection(rule.adding ?? '')) tree.set(field, sub);
  return printSelection(tree);
}

/** The teacher's pull selection of a store, or null when the teacher's pull is not typed. */
export function teacherPullSelection(store: string): string | null {
  if (TEACHER_OWN_PULL_SELECTIONS[store]) return TEACHER_OWN_PULL_SELECTIONS[store];
  const base = ADMIN_PULL_SELECTIONS[store];
  if (!base) return null;
  const rule = TEACHER_PULL_RULES[store];
  return rule ? applySelectionRule(base, rule) : base;
}

/** The collection (server-side record set) a store's records live in; both school stores share one. */
export const collectionOfStore = (store: string): string => (store === 'school' ? 'schools' : store);

/**
 * Every selection any page document makes of a collection's records: the union is the record
 * type the server must offer.
 */
export function selectionsByCollection(): Record<string, string[]> {
  const out: Record<string, string[]> = {};
  const add = (store: string, text: string | null) => {
    if (!text) return;
    const list = (out[collectionOfStore(store)] ??= []);
    if (!list.includes(text)) list.push(text);
  };
  for (const [store, text] of Object.entries(ADMIN_PULL_SELECTIONS)) add(store, text);
  // Teacher pulls without a rule select the administrator's fields, already added.
  for (const store of [...Object.keys(TEACHER_PULL_RULES), ...Object.keys(TEACHER_OWN_PULL_SELECTIONS)]) {
    add(store, teacherPullSelection(store));
  }
  for (const [store, text] of Object.entries(LIST_SELECTIONS)) add(store, text);
  for (const [store, text] of Object.entries(ACCOUNT_SELECTIONS)) add(store, text);
  for (const [store, text] of Object.entries(OPERATION_SELECTIONS)) add(store, text);
  return out;
}
