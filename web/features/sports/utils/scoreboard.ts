/** How the scoreboard, the big screen and the house awards order and count what the meet holds. */
import type { SportsEvent, SportsStanding } from '../api/sportsTypes';
import { eventTitle } from './sportsFormat';

export interface MedalRow extends SportsStanding {
  total: number;
}

/**
 * The standings by golds, then silvers, then bronzes, most first; houses equal on all three keep
 * their standings order (the sort is stable).
 */
export function medalTable(standings: readonly SportsStanding[]): MedalRow[] {
  return standings
    .map((s) => ({ ...s, total: s.gold + s.silver + s.bronze }))
    .sort((a, b) => b.gold - a.gold || b.silver - a.silver || b.bronze - a.bronze);
}

/**
 * The event the big screen features: among those with results, the first in progress, else the last
 * completed, else the last; none when no event has results.
 */
export function featuredEvent(events: readonly SportsEvent[]): SportsEvent | null {
  const withResults = events.filter((e) => e.results.length > 0);
  return (
    withResults.find((e) => e.status === 'IN_PROGRESS') ??
    [...withResults].reverse().find((e) => e.status === 'COMPLETED') ??
    withResults.at(-1) ??
    null
  );
}

export type SlideKey = 'standings' | 'medals' | 'event';
export interface Slide {
  key: SlideKey;
  title: string;
}

/** The big screen's slides: standings, medals and, when there is one, the featured event. */
export function bigScreenSlides(featured: SportsEvent | null): Slide[] {
  const slides: Slide[] = [
    { key: 'standings', title: 'House standings' },
    { key: 'medals', title: 'Medal table' },
  ];
  if (featured) slides.push({ key: 'event', title: eventTitle(featured) });
  return slides;
}

/** A house's share of an award's votes in whole per cent; 0 when nobody has voted. */
export const tallyShare = (count: number, totalVotes: number): number =>
  totalVotes > 0 ? Math.round((count / totalVotes) * 100) : 0;

/** Who may vote for a house award: the form's texts, the select's short ones, and the award line's. */
export const VOTE_AUDIENCES: ReadonlyArray<readonly [string, string]> = [
  ['SIGNED_IN', 'Signed-in users only (parents, students, staff)'],
  ['ANYONE', 'Anyone, including website visitors'],
];
export const VOTE_AUDIENCES_SHORT: ReadonlyArray<readonly [string, string]> = [
  ['SIGNED_IN', 'Signed-in only'],
  ['ANYONE', 'Anyone'],
];
export const audienceLine = (whoCanVote: string) =>
  whoCanVote === 'ANYONE' ? 'anyone can vote' : whoCanVote === 'SIGNED_IN' ? 'signed-in users only' : whoCanVote;

/** "0 votes", "1 vote", "12 votes". */
export const votesText = (total: number) => `${total} vote${total === 1 ? '' : 's'}`;
