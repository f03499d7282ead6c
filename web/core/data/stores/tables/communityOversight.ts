/** Stores of the community and oversight tables: awards, events, clubs, notifications, votes, risk and health reports, continuity incidents, announcements and policies. */
import type { StoreDefinition } from '../storeDefinition';

export const COMMUNITY_OVERSIGHT_STORES: readonly StoreDefinition[] = [
  { name: 'awards', json: ['applicable_to', 'criteria'], sync: { admin: { list: ['GET_AWARDS', 'awards'] } } },
  {
    name: 'award_assignments',
    json: ['awardee'],
    label: 'Award winners',
    sync: { admin: { list: ['GET_AWARD_ASSIGNMENTS', 'awardAssignments'] } },
  },
  {
    name: 'events',
    json: ['attendees', 'metadata', 'created_by', 'updated_by', 'ref', 'audience'],
    sync: { admin: {}, teacher: { list: ['GET_EVENTS', 'events'] } },
  },
  {
    name: 'clubs',
    json: ['member_ids', 'achievements', 'leadership_team', 'membership'],
    rawJson: ['leadership_team', 'membership'],
    columns: { members: 'member_ids', activities: 'achievements', staffInCharge: 'patron_id', leader: 'leader_id' },
    sync: { admin: { list: ['GET_CLUBS', 'clubs'] } },
  },
  { name: 'notifications', json: ['channel', 'recipient'], sync: { admin: {}, teacher: {} } },
  {
    name: 'vote_sessions',
    json: ['applicable_to', 'duration', 'vote_session_model', 'nominees', 'result', 'vote_records'],
    // The ballot's entries, results and votes are kept whole: each is more than a reference.
    rawJson: ['nominees', 'result', 'vote_records'],
    label: 'Votes',
    sync: { admin: { list: ['GET_VOTE_SESSIONS', 'voteSessions'] } },
  },
  { name: 'risk_weights' },
  { name: 'student_engagement' },
  { name: 'school_health_reports', json: ['data'] },
  {
    name: 'continuity_incidents',
    json: ['kinds', 'affected', 'checklist', 'log'],
    rawJson: ['checklist', 'log', 'affected'],
    merge: 'VERSION_AWARE',
    sync: { admin: {} },
  },
  { name: 'announcements', sync: { admin: {} } },
  { name: 'policies', json: ['created_by'], columns: { order: 'sort_order' }, sync: { admin: {} } },
];
