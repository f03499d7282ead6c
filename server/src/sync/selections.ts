/**
 * The fields the page selects under `items` for each collection, gathered from its pull, list and
 * sign-in documents. The GraphQL record types are built from these (see typegen.ts); a field with
 * braces is an object (or list of objects), every other field is a JSON leaf.
 */
export const SELECTIONS: Record<string, string[]> = {
  activity_schedules: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, title, type, description, date, startTime, endTime, conductedBy {id}, status, report, submittedAt",
  ],
  announcements: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, title, message, priority, isActive, expiresAt, createdBy",
  ],
  assignments: [
    "_deleted, deletedAt, id, updatedAt, school {id}, class {id}, subject {id}, term {id}, teacher {id}, title, description, instructions, allowLateSubmissions, allowResponses, questions {id, question, questionType, difficulty, options {option, image}, answer, explanation, points, image, video, section, topic}, resources {name, url, mimeType, size}, assignmentType, status, opensAt, dueDate, totalPoints, isGraded, weekNumber, submissionCount, gradedCount, averageScore, isOverdue",
  ],
  attendance: [
    "_deleted, deletedAt, id, updatedAt, school {id}, student {id}, class {id}, term {id}, date, status, late, markedBy, source, reason, timein, timeout",
    "id, status, late, markedBy, source, reason, timein, timeout, arrivalTime, departureTime, date, createdAt, updatedAt, _deleted, deletedAt, school {id}, class {id, section}, student {id}, term {id, name}",
  ],
  award_assignments: [
    "_deleted, deletedAt, id, updatedAt, school {id}, award {id}, session {id}, term {id}, awardee",
    "id, award {id}, awardee, school {id}, session {id}, term {id}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  awards: [
    "_deleted, deletedAt, applicableTo, auto, category, createdAt, criteria {basedOn, score, subject {name, id}}, description, id, isCustom, isActive, school {id}, title, updatedAt",
    "applicableTo, auto, category, createdAt, criteria {basedOn, score, subject {name, id}}, description, id, isCustom, isActive, title, school {id}, updatedAt, _deleted, deletedAt",
  ],
  book_loans: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, book {id}, borrower {id, model}, issuedBy {id, model}, dateBorrowed, dueDate, dateReturned, status, conditionOnReturn, notes",
  ],
  cass: [
    "_deleted, deletedAt, id, updatedAt, name, percentage, dueDate, term {id}",
    "id, name, percentage, term {id, name}, school {id}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  class_sections: [
    "_deleted, deletedAt, id, updatedAt, school {id}, class {id}, section, department, classTeacher {id}, roomFacility {id}",
    "id, section, department, noOfStudents, class {id, name}, classTeacher {id, firstName, lastName}, school {id}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  classes: [
    "_deleted, deletedAt, id, updatedAt, school {id}, name, category, status, classNum, year",
    "id, name, category, classNum, year, sections {id, section}, school {id}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  clubs: [
    "_deleted, deletedAt, id, updatedAt, school {id}, name, description, category, isActive, maxMembers, duesAmount, duesFrequency, members {id}, activities, leader {id}, staffInCharge {id}, leadershipTeam {id, role, student {id}, assignedDate}, membership {id, student {id}, status, requestedDate, decidedDate, decidedBy, duesByTerm {term {id}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}, currentTermDues {term {id}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}}",
    "id, name, description, category, isActive, maxMembers, duesAmount, duesFrequency, members {id}, activities, leader {id}, staffInCharge {id, firstName, lastName}, leadershipTeam {id, role, student {id, firstName, lastName}, assignedDate}, membership {id, student {id, firstName, lastName}, status, requestedDate, decidedDate, decidedBy, duesByTerm {term {id, name}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}, currentTermDues {term {id, name}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}}, school {id}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  daily_reports: [
    "_deleted, deletedAt, id, updatedAt, date, class {id}, teacher {id}, academicProgress",
    "createdAt",
  ],
  disciplinary_records: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, student {id}, reportedBy, term {id}, session {id}, date, category, severity, title, description, actionTaken, resolution, status, parentNotified, witnesses, attachments",
    "id, student {id, firstName, lastName, studentId}, school {id}, term {id, name, session {year}}, date, title, category, severity, description, actionTaken, resolution, witnesses, attachments, reportedBy, status, parentNotified, parentNotifiedAt, createdAt, updatedAt, _deleted, deletedAt",
  ],
  duty_rosters: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, staff {id}, dutyType, date, startTime, endTime, status, report, submittedAt",
  ],
  equipment: [
    "_deleted, deletedAt, createdAt, description, id, images, isGrouped, name, quantity, type, updatedAt",
  ],
  equipment_assignments: [
    "_deleted, deletedAt, id, updatedAt, equipmentId {id}, assignedTo, quantity, dateAssigned, notes",
  ],
  equipment_units: [
    "_deleted, deletedAt, assignedTo, condition, createdAt, id, image, isAvailable, label, lastUsed, location, manufacturer, model, parent {id}, purchaseDate, purchasePrice, school {id}, serialNumber, status, updatedAt, warrantyExpiry",
    "id, label, condition, status, isAvailable, location, assignedTo, serialNumber, manufacturer, model, purchaseDate, purchasePrice, warrantyExpiry, lastUsed, parent {id, name}, school {id}, maintenanceLogs {id, issue, status, dateReported, resolutionNote}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  events: [
    "facility {id}, school {id}, _deleted, deletedAt, attendees {id, model}, id, title, category, description, location, type, audience, color, importance, image, startDate, endDate, startTime, endTime, isRecurring, isAllDay, recurrenceRule, term {id}, club {id}, ref, createdBy, updatedBy, createdAt, updatedAt",
    "id, title, description, location, type, category, audience, attendees {id, model}, color, importance, image, startDate, endDate, startTime, endTime, isRecurring, isAllDay, recurrenceRule, facility {id, name}, term {id, name}, school {id}, ref, createdBy, updatedBy, createdAt, updatedAt, _deleted, deletedAt",
  ],
  exam_access_codes: [
    "_deleted, deletedAt, id, updatedAt, code, exam {id}, examType {id}, school {id}, maxUses, usesCount, isActive, expiresAt, createdBy {id}, redemptions {student {id}, redeemedAt}",
  ],
  exam_types: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, exam {id}, event {id}, type, isActive, timeAllowed, questions {id}, settings {navigation {allowBackNavigation, showOneQuestionAtATime}, randomization {shuffleSubjects, shuffleSections, shuffleQuestions, shuffleOptions}, submission {autoSubmitOnTimeUp}}, studentOverrides {extraTime, attemptLimit, allowAccess, student {id}}, invigilators {id, firstName, lastName}",
    "createdAt, exam {id}, event {startDate, endDate, startTime, endTime}, id, invigilators {id, firstName, lastName}, isActive, questions {id, subject {id, name}}, school {id}, settings {navigation {allowBackNavigation, showOneQuestionAtATime}, randomization {shuffleSubjects, shuffleSections, shuffleQuestions, shuffleOptions}, submission {autoSubmitOnTimeUp}}, studentOverrides {id, extraTime, attemptLimit, allowAccess}, timeAllowed, type, updatedAt, _deleted, deletedAt",
  ],
  exams: [
    "_deleted, deletedAt, id, createdAt, updatedAt, session {id}, term {id}, cass {id}, name, acceptResponses, instructions, isFinalized, examCategory, targetClass, school {id}, event {id}, types {id}, settings {timing {durationMode, lateEntryAllowed, lateEntryGracePeriod, autoSubmitOnEnd, minBriefingWaitSecs}, access {allowedClasses {id}, allowedStudents {id}, excludedStudents {id}, maxAttempts, requireApproval, restrictIfFeesOwed}, behavior {shuffleQuestions, shuffleOptions, showOneQuestionAtATime, allowBackNavigation, randomizePerStudent}, grading {releaseMode, resultReleaseDate, showScore, showCorrectAnswers, showStudentAnswers, passMark}, security {preventTabSwitch, preventCopyPaste, fullscreenMode, trackFocusLoss, maxViolations, autoSubmitOnViolation}, monitoring {allowPause, allowResume, allowForceSubmit, allowTimeExtension}}",
    "acceptResponses, cass {name, id}, event {startDate, endDate, startTime, endTime, title}, id, instructions, isFinalized, settings {timing {durationMode, lateEntryAllowed, lateEntryGracePeriod, autoSubmitOnEnd, minBriefingWaitSecs}, access {maxAttempts, requireApproval, restrictIfFeesOwed}, behavior {shuffleQuestions, shuffleOptions, showOneQuestionAtATime, allowBackNavigation, randomizePerStudent}, grading {releaseMode, showScore, showCorrectAnswers, showStudentAnswers, passMark}, security {preventTabSwitch, preventCopyPaste, fullscreenMode, trackFocusLoss, maxViolations, autoSubmitOnViolation}, monitoring {allowPause, allowResume, allowForceSubmit, allowTimeExtension}}, name, totalQuestions, term {id, name}, session {id, year}, school {id}, types {id}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  expenses: [
    "_deleted, deletedAt, id, updatedAt, school {id}, category, amount, date, description, payee, term {id}, session {id}, recordedBy",
  ],
  facilities: [
    "group, school {id}, _deleted, deletedAt, facilityAvailability {day, availablePeriods}, lessonRestricted, lessonWindows {day, start, end}, fixedBookings {scheduledBy, day, event, note, period, class {id, class {id, name, classNum}}, subject {id}, timeEnd, timeStart, type}, capacity, createdAt, description, features, id, images, isAvailable, location, name, shared, status, type, updatedAt",
    "_deleted, deletedAt, facilityAvailability {day, availablePeriods}, fixedBookings {scheduledBy, day, event, note, period, subject {id}, timeEnd, timeStart, type}, capacity, createdAt, description, features, id, images, isAvailable, location, name, shared, status, type, updatedAt",
  ],
  grade_records: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, student {id}, subject {id}, question {id}, cass {id}, term {id}, terminalReport {id}, createdBy, type, attempts, percentage, totalPoints, totalQuestions, comment, aiUsed, aiOverallFeedback, aiTotalScore, aiMaxPossibleScore, reviewStatus, reviewedBy {id}, reviewedAt, teacherTotalScore, teacherOverallFeedback, deletionStatus, deletionRequestedBy {id}, deletionRequestedAt, deletionReason, deletionReviewedBy, deletionReviewedAt, deletionRejectionReason, regradedAt, submittedAnswers {answer, feedback, id, score, subjectId, sectionId}, modificationLock, modificationRequestStatus, modificationRequestedBy {id}, modificationRequestedAt, modificationRequestReason, modificationReviewedBy, modificationReviewedAt, modificationRejectionReason, modificationHistory {id, modifiedBy, modifiedAt, reason, action, previousPercentage, newPercentage}, aiAnswers {questionId, aiUsed, aiCriteria {name, score, maxScore, feedback}, aiFeedback, aiTotalScore, aiMaxPossibleScore, teacherAdjustedScore, teacherFeedback}",
  ],
  invoices: [
    "_deleted, deletedAt, id, updatedAt, school {id}, student {id}, term {id}, session {id}, items {description, amount}, totalAmount, dueDate, createdBy",
  ],
  lesson_key_points: [
    "id, weekNumber, keyPoints {front, back, order}, source, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}",
  ],
  lesson_notes: [
    "id, weekNumber, content, attachment {url, fileName, kind}, hasOpenFlag, flags {id, comment, flaggedBy, flaggedAt, resolved}, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}",
  ],
  lesson_summaries: [
    "id, weekNumber, content, source, _deleted, deletedAt, updatedAt, school {id}, teacher {id}, classSection {id}, subject {id}, term {id}, schemeOfWorkWeek {id}",
  ],
  library_books: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, title, author, isbn, category, publisher, publicationYear, totalCopies, image, status",
  ],
  maintenance_logs: [
    "_deleted, deletedAt, id, updatedAt, ref, reportedBy, issue, status, dateReported, resolutionNote",
  ],
  mid_term_reports: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, student {id}, class {id}, term {id}, teacher {id}, status, isAutoGenerated, generatedAt, submittedAt, reviewedAt, acknowledgedAt, acknowledgedBy, overallGPA, overallPerformance, attendancePercentage, teacherComments, parentComments, strengths, areasForImprovement, recommendations, academicGoals {id, goal, achieved, progress}, behavioralNotes {behavioralPoints, conduct, disciplinaryActions, notes, attendance {totalDaysPresent, totalDaysAbsent, totalDaysExcused, totalTardiness, totalSchoolDays, attendanceRate}}, academicProgress {id, subject {id}, subjectName, cumulativeAverage, performance, trend, autoGeneratedComment, manualComment, classParticipation, effortLevel, assessments {totalAssignments, totalQuizzes, totalTests, averageAssignmentScore, averageQuizScore, averageTestScore}, homework {totalAssigned, totalSubmitted, averageScore, completionRate, quality}, cass {cass {id}, name, weight, score, recordCount, date}, classComparison {classAverage, rank, classSize}, comparedToPreviousTerm {previousAverage, difference, direction}, assessmentDetails {id, type, score, percentage, date}}",
  ],
  non_teaching_staff: [
    "_deleted, deletedAt, id, updatedAt, staffType, school {id}, firstName, lastName, email, phone, dob, title, sex, image, status, employmentType, employmentDate, experienceYears, isActive, supervisor {id}, subordinates {id}, assignedDuties, validId {id, image, name}, documents {id, name, type, url, fileType, issueDate, expiryDate, uploadedAt}, addressCoordinates {lat, lng}, salary, qualification, lastLogin, address {street, city, state}, emergencyContact {address, name, phone, relationship, email}, bankDetails {accountName, accountNumber, bankName}, certifications, permissions, role, roleCategory, department, shift, assignedEquipment {id, name, serialNumber, assignedDate}, license {number, type, expiryDate}",
    "id, staffType, firstName, lastName, email, phone, dob, title, sex, image, status, isActive, employmentDate, employmentType, salary, experienceYears, qualification, certifications, assignedDuties, permissions, effectivePermissions, lastLogin, createdAt, updatedAt, address {street, city, state}, addressCoordinates {lat, lng}, emergencyContact {name, phone, relationship, email, address}, bankDetails {accountName, accountNumber, bankName}, school {id, name}, nonTeachingRole, roleCategory, department, shift, supervisor {id, firstName, lastName, staffType}, subordinates {id, firstName, lastName, staffType}, assignedEquipment {id, name, serialNumber, assignedDate}, license {number, type, expiryDate}",
  ],
  notifications: [
    "_deleted, deletedAt, id, createdAt, updatedAt, title, message, type, isRead, channel, recipient",
  ],
  payments: [
    "paystackSubaccountCode, _deleted, deletedAt, id, updatedAt, school {id}, student {id}, invoice {id}, term {id}, session {id}, amount, paymentType, date, paymentMethod, receiptNumber, status, description, paystackReference, recordedBy, reversedAt, reversalReason, reconciledAt, reconciliationRef",
  ],
  policies: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school, category, title, contentType, bodyHtml, pdfUrl, pdfFileName, isPublished, order, createdBy",
  ],
  questions: [
    "name, hasOpenFlags, createdBy, school {id}, _deleted, deletedAt, classNum, comments {comment, date}, createdAt, exam {id}, examType {id}, id, instructions, noOfGrades, paper, sections {id, instructions, name, passage, type, electiveAnswerCount, questions {answer, compulsory, difficulty, explanation, id, image, options, points, question, questionType, rubric, section, topic, video}}, stats, status, subject {id}, teacher {id}, totalPoints, totalQuestions, updatedAt",
    "classNum, comments {comment, date}, createdAt, exam {id, name, cass {id, name}, session {year}}, examType {id, type}, id, instructions, noOfGrades, paper, sections {id, instructions, name, passage, type, electiveAnswerCount, questions {answer, compulsory, difficulty, explanation, id, image, options, points, question, questionType, rubric, section, topic, video}}, stats, status, subject {id, name}, teacher {id, firstName, lastName}, totalPoints, totalQuestions, updatedAt, _deleted, deletedAt",
  ],
  room_allocations: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, room {id}, ward {id}, student {id}, session {id}, dateAllocated, dateVacated, status, notes",
  ],
  rooms: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, ward {id}, roomNumber, floor, capacity, sex, status, notes, images",
  ],
  scholarships: [
    "_deleted, deletedAt, id, updatedAt, student {id}, name, description, type, amount, eligibilityCriteria, sponsor, awardedDate, expirationDate, awardedBy, status, revokedAt, revokedReason",
  ],
  schools: [
    "isActive, awardCategories, sessionSettings {spansTwoYears}, id, updatedAt, name, email, phone, role, hasSignInSystem, lastLogin, dateCreated, joinCode, emailVerification {verified, verifiedAt}, profile {description, motto, website, contactEmail, establishedYear}, address {city, street, state, country, zip}, location {longitude, latitude}, branding {banner, logo, signature, stamp, themeColor}, accountSetup {basicSetupCompleted, systemConfigurationSet, feesStructureSet, profileCompleted, reportPreferencesSet, sessionSetupCompleted, attendanceSettingsSet}, session {id}, educationSystem {system, terms, cass, cassPercentages, categories {id, name, classes}, classes}, feesStructure, paystackSubaccount {code, bankCode, bankName, accountNumber, accountName, feeBearer, status, createdAt}, feeTypes {id, name, isVisible, order}, markAttendanceSettings {markLateAfter, markAbsentAfter, closeTime, maxAbsentDays, gateEnabled, notifyGateEntry, notifyGateExit, smsOnAbsence, smsOnArrivalAfterAbsence, consecutiveAbsenceAlertDays, saturdayAttendance, sundayAttendance}, staffAttendanceSettings {markLateAfter, markAbsentAfter, closeTime, maxAbsentDays, enabled, geofencingEnabled, radiusMeters, saturdayAttendance, sundayAttendance, gateCardScanning}, systemConfiguration {allowParentAccess, enableGradingOverrides, enableOnlineExams, noOfPeriods, parentCommunication, privacy, signupOption}, reportPreferences {administrativeDetailsSettings {showClassTeacher, showFinalYearAverage, showNoOfStudents, showPosition, showPrincipalSignature, showStamp, showSubjectTeacher, showTeacherSignature}, affectiveAreasSettings {showAttentiveness, showAttitude, showCooperation, showHonesty, showLeadershipSkills, showNeatness, showPoliteness, showPunctuality, showRespect, showVerbalFluency}, attendanceSettings {showDaysPresent, showDaysAbsent, showAttendance}, cognitiveSkillsSettings {showProblemSolving, showCriticalThinking, showCreativity}, extracurricularActivitiesSettings {showSportsParticipation, showClubInvolvement, showArtProjects}, grading {showGradingSystem, showRatingKey}, gradeSystem, psychomotorSkillsSettings {showCraftSkills, showDance, showDrama, showDrawing, showHandwriting, showMusicalSkills, showPhysicalFitness, showSports}, ratingKeys, remarksSettings {defaultAcademicSummary, defaultBehavioralNote, showAcademicSummary, showBehavioralNote, showGrade, showParentFeedback, showRemark, showSubjectTeacherComment}, reportCardSettings {showReportCardTitle, showReportCardDate, showWatermark, reportCardTitle, style}, analyticsSettings {showToStudents, showClassComparison, showTrends, showStatistics}, disciplinarySettings {showToStudents, showToParents}, schoolDetailsSettings {showSchoolLogo, showStamp}, studentDetailsSettings {showAdmissionNo, showDateOfBirth, showGender, showPicture}, weeklyReportTime, weeklyReportDay, healthReportSettings {enabled, dayOfMonth, time, includeStaffNames}, crossSchoolBenchmarking {optedIn, optedInAt}}, policies {id, title, description, dateCreated}, securitySettings {passwordMinLength, requireSpecialChar, sessionTimeoutMinutes, maxLoginAttempts, lockoutDurationMinutes, twoFactorRequired, auditLogRetentionDays}, apiAccess {enabled, apiKey, apiKeyHint, apiKeyCreatedAt, webhookUrl, allowedOrigins}, dataManagementSettings {autoBackupEnabled, backupFrequencyDays, dataRetentionMonths, allowDataExport}, mobileAppSettings {enabled, allowParentLogin, allowStudentLogin, requirePinLogin, sessionDurationHours}, feedback {id, category, subject, message, status, createdAt}",
    "id, updatedAt, name, email, phone, role, hasSignInSystem, lastLogin, dateCreated, session {id}, address {city, street, state, country, zip}, location {longitude, latitude}, branding {banner, logo, signature, stamp, themeColor}, accountSetup {basicSetupCompleted, systemConfigurationSet, feesStructureSet, profileCompleted, reportPreferencesSet, sessionSetupCompleted, attendanceSettingsSet}, educationSystem {system, terms, cass, cassPercentages, categories {id, name, classes}, classes}, feesStructure, markAttendanceSettings {markLateAfter, markAbsentAfter, closeTime, maxAbsentDays, gateEnabled, notifyGateEntry, notifyGateExit, smsOnAbsence, smsOnArrivalAfterAbsence, consecutiveAbsenceAlertDays, saturdayAttendance, sundayAttendance}, staffAttendanceSettings {markLateAfter, markAbsentAfter, closeTime, maxAbsentDays, enabled, geofencingEnabled, radiusMeters, saturdayAttendance, sundayAttendance, gateCardScanning}, systemConfiguration {allowParentAccess, enableGradingOverrides, enableOnlineExams, noOfPeriods, parentCommunication, privacy, signupOption}, reportPreferences {administrativeDetailsSettings {showClassTeacher, showFinalYearAverage, showNoOfStudents, showPosition, showPrincipalSignature, showStamp, showSubjectTeacher, showTeacherSignature}, affectiveAreasSettings {showAttentiveness, showAttitude, showCooperation, showHonesty, showLeadershipSkills, showNeatness, showPoliteness, showPunctuality, showRespect, showVerbalFluency}, attendanceSettings {showDaysPresent, showDaysAbsent, showAttendance}, cognitiveSkillsSettings {showProblemSolving, showCriticalThinking, showCreativity}, extracurricularActivitiesSettings {showSportsParticipation, showClubInvolvement, showArtProjects}, grading {showGradingSystem, showRatingKey}, gradeSystem, psychomotorSkillsSettings {showCraftSkills, showDance, showDrama, showDrawing, showHandwriting, showMusicalSkills, showPhysicalFitness, showSports}, ratingKeys, remarksSettings {defaultAcademicSummary, defaultBehavioralNote, showAcademicSummary, showBehavioralNote, showGrade, showParentFeedback, showRemark, showSubjectTeacherComment}, reportCardSettings {showReportCardTitle, showReportCardDate, showWatermark, reportCardTitle, style}, analyticsSettings {showToStudents, showClassComparison, showTrends, showStatistics}, disciplinarySettings {showToStudents, showToParents}, schoolDetailsSettings {showSchoolLogo, showStamp}, studentDetailsSettings {showAdmissionNo, showDateOfBirth, showGender, showPicture}, weeklyReportTime, weeklyReportDay, healthReportSettings {enabled, dayOfMonth, time, includeStaffNames}, crossSchoolBenchmarking {optedIn, optedInAt}}",
    "accountSetup {basicSetupCompleted, systemConfigurationSet, sessionSetupCompleted, profileCompleted, reportPreferencesSet, feesStructureSet, attendanceSettingsSet}, emailVerification {verified}, address {street, city, state, country, zip}, awardCategories, branding {banner, logo, signature, stamp, themeColor}, educationSystem {system, classes, cassPercentages, categories {name, classes}}, session {id}, email, id, name, phone, reportPreferences {healthReportSettings {enabled, dayOfMonth, time, includeStaffNames}, crossSchoolBenchmarking {optedIn, optedInAt}}",
  ],
  sessions: [
    "school {id}, _deleted, deletedAt, id, updatedAt, year, currentTerm, description, isActive, attachments, terms {id}",
    "currentTerm, description, id, isActive, noOfTerms, terms {id, name, start, end, holidays {endDate, id, startDate, title}, cass {id, name, percentage}}, year, schoolId",
  ],
  staff_attendance: [
    "_deleted, deletedAt, id, updatedAt, school {id}, staff {id}, term {id}, date, status, late, earlyDeparture, staffType, signInTime, signOutTime, reason, notes, markedBy, location {latitude, longitude}",
  ],
  staff_movement_logs: [
    "_deleted, deletedAt, id, updatedAt, school {id}, staff {id}, staffType, attendance {id}, date, timestamp, eventType, action, duringSchoolHours, distance, excuseReason, syncStatus, deviceId, notes, location {latitude, longitude}",
  ],
  student_exam_sessions: [
    "_deleted, deletedAt, id, updatedAt, school {id}, student {id}, exam {id}, examType {id}, status, startedAt, submittedAt, pausedAt, timeAllowedSecs, timeUsedSecs, timeTaken, extraTimeSecs, questionsAnswered, totalQuestions, violations, attemptNumber, responses {subjectId, sectionId, id, answer}, lastTarget {subject, section, question}",
  ],
  students: [
    "address {city, state, street}, attendanceStats {present, absent, late, percentage}, attendanceRate, averagePercentage, averagePercentageDifference, awards, behavioralPoints, class {id}, _deleted, deletedAt, department, dob, documents {birthCertificate, transcript, proofOfResidence}, email, extracurriculars {id, name}, externalExamType {id}, firstName, gpa, gradeTrends {termIndex, average}, guardians {name, email, phone, address, relationship}, hasSeenExamGuide, healthInfo {allergies, bloodType, emergencyContact, genotype, medicalConditions}, hobbies, house, id, image, infractions, isExternalCandidate, lastLogin, lastName, nationality, noOfSubjects, notes, phone, preferredLanguage, recentGrades {subject, percentage, name}, religion, role, sex, soo, status, isActive, graduatedAt, graduatingSession {id}, studentId, subjectGradeTrends {subject, trends {termIndex, average}}, subjects {id, name}, school {id}, transportation {route, driver}, transportationSystem, updatedAt, yearAdmitted",
    "averagePercentage, classId, id, firstName, lastName, sex, studentId, department, createdAt, updatedAt, _deleted, deletedAt",
  ],
  subject_assignments: [
    "_deleted, deletedAt, id, updatedAt, subject {id}, teacher {id}, classes, createdAt",
    "school {id}",
  ],
  subjects: [
    "_deleted, deletedAt, id, updatedAt, name, type, school {id}, subjectAssignments {id}, category",
    "name, id, type, category, school {id}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  teacher_availability: [
    "teacher {id}, basedOn {id}, _deleted, deletedAt, id, updatedAt, availability {day, availablePeriods}, timesRestricted, timesWindows {day, start, end}, fixedSchedules {scheduledBy, day, event, facility {id}, note, period, subject {id}, class {id}, sourceTimetable {id}, timeEnd, timeStart, type}, temporarySchedules {timeStart, timeEnd, event, note, schedulingDate, validUntil}",
    "id, teacherId, teacher {id, firstName, lastName}, school {id}, basedOn {id}, availability {id, day, availablePeriods}, fixedSchedules {id, day, event, note, period, timeStart, timeEnd, type, class {id}, facility {id}, subject {id}}, temporarySchedules {id, timeStart, timeEnd, event, note, schedulingDate, validUntil}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  teachers: [
    "attendanceRate, subjects {id}, classSectionId, qualifications {degree, institution, year, id}, teachingLicense {number, expiryDate}, role, specialization, classTeacher, departmentHead, department, documents {id, name, type, url, fileType, issueDate, expiryDate, uploadedAt}, availability {id}, teachingLoad, teachingLoadBreakdown {totalHours, byDay {MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY}}, studentRatings, lessonPlansSubmitted, id, firstName, lastName, email, phone, dob, title, sex, image, address {street, city, state}, addressCoordinates {lat, lng}, emergencyContact {address, name, phone, relationship, email}, school {id}, employmentDate, employmentType, isActive, status, salary, experienceYears, bankDetails {accountName, accountNumber, bankName}, validId {id, image, name}, qualification, certifications, assignedDuties, performanceReviews {review, id}, permissions, lastLogin, createdAt, updatedAt, staffType, _deleted, deletedAt",
    "subjects {id}, classSectionId, qualifications {degree, institution, year, id}, teachingLicense {number, expiryDate}, role, specialization, classTeacher, departmentHead, department, availability {id}, teachingLoad, studentRatings, lessonPlansSubmitted, id, firstName, lastName, email, phone, dob, title, sex, image, address {street, city, state}, addressCoordinates {lat, lng}, emergencyContact {address, name, phone, relationship, email}, school {id}, employmentDate, employmentType, isActive, status, salary, experienceYears, bankDetails {accountName, accountNumber, bankName}, validId {id, image, name}, qualification, certifications, assignedDuties, performanceReviews {review, id}, permissions, lastLogin, updatedAt, createdAt, staffType, noOfQuestions, noOfSubjects, attendanceRate, _deleted, deletedAt",
    "subjects {id, classes, subject {id, name}}, schoolId, effectivePermissions",
    "address {city, state, street}, availability {basedOn {id}, availability {day, availablePeriods}, fixedSchedules {class {id}, day, event, facility {id, name}, note, period, subject {id, name}, type}}, classSectionId, dob, email, id, image, firstName, lastName, noOfQuestions, noOfStudents, noOfSubjects, questions {id}, phone, schoolId, school {id}, updatedAt, role, title, sex, permissions, effectivePermissions, subjects {subject {name, id}, classes}",
  ],
  teaching_aids: [
    "_deleted, deletedAt, id, updatedAt, subject {id}, uploadedBy {id}, title, description, type, gradeLevel, fileUrl, dateUploaded, isPublic, tags",
    "createdAt",
  ],
  terminal_reports: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, student {id}, class {id}, classTeacher {id}, session {id}, term {id}, classNo, year, position, status, isAutoGenerated, generatedAt, submittedAt, reviewedAt, acknowledgedAt, acknowledgedBy, overallAverage, parentFeedback, academicProgress {subject {id}, subjectName, cumulativeAverage, performance, trend, comparedToPreviousTerm {previousAverage, difference, direction}, classComparison {classAverage, rank, classSize}, teacherComment, grade}, stats {classAverage, highestScoreInClass, lowestScoreInClass, passRate, subjectsAboveClassAverage, subjectsBelowClassAverage, overallTrend}, affectiveAreas {attentiveness, attitude, cooperation, honesty, leadershipSkills, neatness, politeness, punctuality, respect, verbalFluency}, cognitiveSkills {problemSolving, criticalThinking, creativity}, psychomotorSkills {craftSkills, dance, drama, drawing, handwriting, musicalSkills, physicalFitness}, extracurricularActivities {artProjects, clubInvolvement, sportsParticipation}, attendance {attendance, daysAbsent, daysPresent, totalDays}, remarks {academicSummary, behavioralNote}",
  ],
  terms: [
    "_deleted, deletedAt, id, updatedAt, name, start, end, cass {id, name, percentage}, session {id}",
    "id, name, start, end, session {id, year}, school {id}, cass {id, name, percentage}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  timetable_constraints: [
    "_deleted, deletedAt, id, updatedAt, school {id}, category, version, constraints {day, periods {events {event, note, facility {id}, subject {id}, teacher {id}}, fixed, locked, name, number, timeEnd, timeStart}}",
  ],
  timetables: [
    "_deleted, deletedAt, id, updatedAt, school {id}, class {id}, constraints {day, periods {events {event, note, facility {id}, subject {id}, teacher {id}}, fixed, locked, name, number, timeEnd, timeStart}}, status, syncStatus, version",
  ],
  transportation: [
    "name, description, type, _deleted, deletedAt, id, updatedAt, school {id}, registrationNumber, seatingCapacity, driver {id}, route, status, lastInspectionDate, odometerReading",
  ],
  trip_sessions: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, vehicle {id}, driver {id}, route, purpose, startTime, endTime, startOdometer, endOdometer, fuelUsed, passengerCount, status, issuesReported, notes",
  ],
  vehicle_assignments: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, vehicle {id}, staff {id}, role, startDate, endDate, status, notes",
  ],
  vehicle_movements: [
    "_deleted, deletedAt, id, createdAt, updatedAt, vehicle {id}, event, timestamp, location {latitude, longitude, description}",
  ],
  vote_sessions: [
    "_deleted, deletedAt, id, updatedAt, school {id}, session {id}, term {id}, title, description, status, decidedBy, initiatedBy, remarks, applicableTo, duration {start, end}, voteSessionModel, nominees {id, nominee, isSelected, isDisqualified, disqualifiedReason, disqualifiedOn, disqualifiedBy, voteCount}, result {id, result}, voteRecords {id, voter, nominee, votedOn, comment, isPending, isRejected}",
    "id, title, description, status, decidedBy, initiatedBy, remarks, applicableTo, duration {start, end}, voteSessionModel, nominees {id, nominee, isSelected, isDisqualified, disqualifiedReason, disqualifiedOn, disqualifiedBy, voteCount}, result {id, result}, voteRecords {id, voter, nominee, votedOn, comment, isPending, isRejected}, school {id}, session {id}, term {id}, createdAt, updatedAt, _deleted, deletedAt",
  ],
  wards: [
    "_deleted, deletedAt, id, createdAt, updatedAt, school {id}, name, sex, warden {id}, assistantWardens {id}, description, status",
  ],
  weekly_reports: [
    "teacher {id}, generatedAt, _deleted, deletedAt, id, class {id}, term {id}, school {id}, student {id}, weekStart, weekEnd, status, isAutoGenerated, isSent, isSentAt, submittedAt, reviewedAt, acknowledgedAt, createdAt, updatedAt, attendancePercentage, overallPerformance, reviewedBy, acknowledgedBy, academicProgress {subject {id}, subjectName, averageGrade, performance, autoGeneratedComment, manualComment, homework {totalAssigned, totalSubmitted, averageScore, completionRate, quality}, assessments {type, score, percentage, date}}, behavioralNotes {attendance {daysPresent, daysAbsent, daysExcused, tardiness, totalSchoolDays}, behavioralPoints, conduct, notes}, strengths, areasForImprovement, teacherComments, parentComments",
    "id, weekStart, weekEnd, student {id, firstName, lastName, studentId, image}, class {id}, term {id}, school {id}, status, attendancePercentage, overallPerformance, academicProgress {subject {id, name}, subjectName, averageGrade, performance, autoGeneratedComment, homework {completionRate, averageScore}}, behavioralNotes {attendance {daysPresent, daysAbsent, tardiness}, conduct}, createdAt, updatedAt",
  ],
};
