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
