/**
 * What the sports screens and the stand-in agree on about a sports meet: its statuses and the
 * limits of its fields, so a form refuses what the server would refuse.
 */

export const MEET_STATUS_KEYS = ['UPCOMING', 'LIVE', 'COMPLETED', 'CANCELLED'] as const;
export type MeetStatus = (typeof MEET_STATUS_KEYS)[number];

export const SPORTS_MEET_NAME_MAX = 120;
export const SPORTS_MEET_VENUE_MAX = 200;
export const SPORTS_MEET_DESCRIPTION_MAX = 2000;
export const SPORTS_PROGRAMME_MAX = 100_000;
export const SCHOOL_HOUSE_NAME_MAX = 40;
export const SCHOOL_HOUSE_MOTTO_MAX = 200;

/** A points table gives points for 1st, 2nd, … place: at least one place, at most twelve. */
export const POINTS_TABLE_MIN_PLACES = 1;
export const POINTS_TABLE_MAX_PLACES = 12;
/** The most points one place may be worth. */
export const POINTS_PER_PLACE_MAX = 1000;

export const INVITED_SCHOOLS_MAX = 30;
export const INVITED_SCHOOL_NAME_MAX = 120;
export const INVITED_SCHOOL_ABBREVIATION_MAX = 12;

/** The permission key with which a weekly duty lets a staff member run meets on its day. */
export const SPORTS_DUTY_KEY = 'MANAGE_SPORTS';

export const EVENT_CATEGORY_KEYS = ['TRACK', 'FIELD', 'NOVELTY', 'INDOOR', 'GRAND'] as const;
export const EVENT_GENDER_KEYS = ['MALE', 'FEMALE', 'MIXED', 'OPEN'] as const;
export const RESULT_UNIT_KEYS = ['TIME', 'DISTANCE', 'POINTS'] as const;
export const EVENT_STATUS_KEYS = ['UPCOMING', 'IN_PROGRESS', 'COMPLETED', 'CANCELLED'] as const;
export const HEAT_STATUS_KEYS = ['UPCOMING', 'IN_PROGRESS', 'COMPLETED'] as const;
export const ATHLETE_GENDER_KEYS = ['MALE', 'FEMALE'] as const;

export const SPORTS_EVENT_NAME_MAX = 120;
export const SPORTS_EVENT_DIVISION_MAX = 60;
export const SPORTS_EVENT_NOTES_MAX = 1000;
/** Athletes one house may enter in an event; a form left empty or at 0 sends the default. */
export const ATHLETES_PER_HOUSE_MIN = 1;
export const ATHLETES_PER_HOUSE_MAX = 50;
export const ATHLETES_PER_HOUSE_DEFAULT = 3;
export const ATHLETE_NAME_MAX = 60;
export const GUEST_SCHOOL_MAX = 120;
export const HEAT_NAME_MAX = 60;
export const LANE_MIN = 1;
export const LANE_MAX = 99;
/** A student search needs this many letters before the server is asked. */
export const STUDENT_SEARCH_MIN = 2;

/** Who may vote for a house award: signed-in members of the school, or anyone (website visitors too). */
export const VOTE_AUDIENCE_KEYS = ['SIGNED_IN', 'ANYONE'] as const;
export const SPORTS_AWARD_NAME_MAX = 80;
export const SPORTS_AWARD_DESCRIPTION_MAX = 300;
