/** Synced stores: awards, events, clubs, notifications, votes, continuity incidents, announcements and policies. */
import type { StoreDescription } from './storeDescription.js';

export const COMMUNITY_OVERSIGHT_STORE_DESCRIPTIONS: readonly StoreDescription[] = [
  {
    name: 'awards',
    type: 'Award',
    fields: { applicableTo: 'json', criteria: 'json' },
    selection:
      '_deleted, deletedAt, applicableTo, auto, category, createdAt, criteria {basedOn, score, subject {name, id}}, description, id, isCustom, isActive, school {id}, title, updatedAt',
    listSelection:
      'applicableTo, auto, category, createdAt, criteria {basedOn, score, subject {name, id}}, description, id, isCustom, isActive, title, school {id}, updatedAt, _deleted, deletedAt',
    admin: { place: 230, pull: 'Award', push: 'Award', list: ['GET_AWARDS', 'awards'] },
  },
  {
    name: 'award_assignments',
    type: 'AwardAssignment',
    label: 'Award winners',
    fields: { awardee: 'json' },
    selection: '_deleted, deletedAt, id, updatedAt, school {id}, award {id}, session {id}, term {id}, awardee',
    listSelection:
      'id, award {id}, awardee, school {id}, session {id}, term {id}, createdAt, updatedAt, _deleted, deletedAt',
    admin: {
      place: 240,
      pull: 'AwardAssignment',
      push: 'AwardAssignment',
      list: ['GET_AWARD_ASSIGNMENTS', 'awardAssignments'],
    },
  },
  {
    name: 'events',
    type: 'Event',
    fields: {
      attendees: 'json',
      metadata: 'json',
      createdBy: 'json',
      updatedBy: 'json',
      ref: 'json',
      audience: 'json',
    },
    selection:
      'facility {id}, school {id}, _deleted, deletedAt, attendees {id, model}, id, title, category, description, location, type, audience, color, importance, image, startDate, endDate, startTime, endTime, isRecurring, isAllDay, recurrenceRule, term {id}, club {id}, ref, createdBy, updatedBy, createdAt, updatedAt',
    listSelection:
      'id, title, description, location, type, category, audience, attendees {id, model}, color, importance, image, startDate, endDate, startTime, endTime, isRecurring, isAllDay, recurrenceRule, facility {id, name}, term {id, name}, school {id}, ref, createdBy, updatedBy, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 120, pull: 'Event', push: 'Event' },
    teacher: { place: 180, pull: 'TeacherEvent', push: 'TeacherEvent', list: ['GET_EVENTS', 'events'] },
  },
  {
    name: 'clubs',
    type: 'Club',
    fields: {
      members: { kind: 'json', column: 'member_ids' },
      activities: { kind: 'json', column: 'achievements' },
      leadershipTeam: { kind: 'json', whole: true },
      membership: { kind: 'json', whole: true },
      staffInCharge: { kind: 'reference', column: 'patron_id' },
      leader: { kind: 'reference', column: 'leader_id' },
    },
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, name, description, category, isActive, maxMembers, duesAmount, duesFrequency, members {id}, activities, leader {id}, staffInCharge {id}, leadershipTeam {id, role, student {id}, assignedDate}, membership {id, student {id}, status, requestedDate, decidedDate, decidedBy, duesByTerm {term {id}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}, currentTermDues {term {id}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}}',
    listSelection:
      'id, name, description, category, isActive, maxMembers, duesAmount, duesFrequency, members {id}, activities, leader {id}, staffInCharge {id, firstName, lastName}, leadershipTeam {id, role, student {id, firstName, lastName}, assignedDate}, membership {id, student {id, firstName, lastName}, status, requestedDate, decidedDate, decidedBy, duesByTerm {term {id, name}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}, currentTermDues {term {id, name}, amountDue, amountPaid, status, paidDate, method, recordedBy, notes}}, school {id}, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 510, pull: 'Club', push: 'Club', list: ['GET_CLUBS', 'clubs'] },
  },
  {
    name: 'notifications',
    type: 'Notification',
    fields: { channel: 'json', recipient: 'json' },
    selection: '_deleted, deletedAt, id, createdAt, updatedAt, title, message, type, isRead, channel, recipient',
    admin: { place: 320, pull: 'Notification', push: 'Notification' },
    teacher: { place: 250, pull: 'TeacherNotification', push: 'TeacherNotification' },
  },
  // The ballot's entries, results and votes are kept whole: each is more than a reference.
  {
    name: 'vote_sessions',
    type: 'VoteSession',
    label: 'Votes',
    fields: {
      applicableTo: 'json',
      duration: 'json',
      voteSessionModel: 'json',
      nominees: { kind: 'json', whole: true },
      result: { kind: 'json', whole: true },
      voteRecords: { kind: 'json', whole: true },
    },
    selection:
      '_deleted, deletedAt, id, updatedAt, school {id}, session {id}, term {id}, title, description, status, decidedBy, initiatedBy, remarks, applicableTo, duration {start, end}, voteSessionModel, nominees {id, nominee, isSelected, isDisqualified, disqualifiedReason, disqualifiedOn, disqualifiedBy, voteCount}, result {id, result}, voteRecords {id, voter, nominee, votedOn, comment, isPending, isRejected}',
    listSelection:
      'id, title, description, status, decidedBy, initiatedBy, remarks, applicableTo, duration {start, end}, voteSessionModel, nominees {id, nominee, isSelected, isDisqualified, disqualifiedReason, disqualifiedOn, disqualifiedBy, voteCount}, result {id, result}, voteRecords {id, voter, nominee, votedOn, comment, isPending, isRejected}, school {id}, session {id}, term {id}, createdAt, updatedAt, _deleted, deletedAt',
    admin: { place: 250, pull: 'VoteSession', push: 'VoteSession', list: ['GET_VOTE_SESSIONS', 'voteSessions'] },
  },
  {
    name: 'continuity_incidents',
    type: 'ContinuityIncident',
    fields: {
      kinds: 'json',
      affected: { kind: 'json', whole: true },
      checklist: { kind: 'json', whole: true },
      log: { kind: 'json', whole: true },
    },
    versioned: true,
    merge: 'VERSION_AWARE',
    admin: { place: 650, pull: 'ContinuityIncident', push: 'ContinuityIncident', whole: true },
  },
  {
    name: 'announcements',
    type: 'Announcement',
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school {id}, title, message, priority, isActive, expiresAt, createdBy',
    admin: { place: 580, pull: 'Announcement', push: 'Announcement' },
  },
  {
    name: 'policies',
    type: 'Policy',
    fields: { createdBy: 'json', order: { kind: 'number', column: 'sort_order', unchecked: true } },
    selection:
      '_deleted, deletedAt, id, createdAt, updatedAt, school, category, title, contentType, bodyHtml, pdfUrl, pdfFileName, isPublished, order, createdBy',
    admin: { place: 570, pull: 'Policy', push: 'Policy' },
  },
];
