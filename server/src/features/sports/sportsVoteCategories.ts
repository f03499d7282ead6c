/**
 * House awards of a meet ("Best Marching House"): the administrator names them, says who may vote
 * and opens or closes voting; the counts are the server's. Votes are cast in the school's other apps
 * and on its website; the test control `castSportsVote` records one the way that path would. A vote
 * counts only while the meet is published and the award open.
 */
import { SPORTS_AWARD_DESCRIPTION_MAX, SPORTS_AWARD_NAME_MAX, VOTE_AUDIENCE_KEYS } from '@qen/contract';
import type { Context } from '../../graphql/context.js';
import { checkedChanges } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { announceMeetChange } from './sportsFeed.js';
import { boundedText } from './sportsInput.js';
import { operatorMeet, operatorPart, removeAll } from './sportsParts.js';
import {
  meetAnswer,
  meetHouseIds,
  partsOf,
  SPORTS_MEETS,
  SPORTS_VOTE_CATEGORIES,
  SPORTS_VOTES,
} from './sportsRecords.js';

export const sportsVoteCategoryTypeDefs = `
"A house award as the admin sets it: a new one takes a name, description and audience; an update only the keys sent."
input SportsVoteCategoryInput { name: String, description: String, whoCanVote: String, isOpen: Boolean }
extend type Mutation {
  createSportsVoteCategory(meetId: ID!, input: SportsVoteCategoryInput!): SportsVoteCategory!
  updateSportsVoteCategory(id: ID!, input: SportsVoteCategoryInput!): SportsVoteCategory!
  "Removes the award with every vote cast for it."
  deleteSportsVoteCategory(id: ID!): Boolean!
}
`;

interface VoteCategoryInput {
  name?: string | null;
  description?: string | null;
  whoCanVote?: string | null;
  isOpen?: boolean | null;
}

const AWARD_MISSING = 'That award is no longer in this meet.';
const has = (input: object, key: string) => Object.prototype.hasOwnProperty.call(input, key);

/** The award's stored values for the keys sent; a refusal is a RangeError in the user's words. */
function categoryChanges(input: VoteCategoryInput, creating: boolean): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  if (creating || has(input, 'name')) out.name = boundedText(input.name, SPORTS_AWARD_NAME_MAX, 'award name', true);
  if (creating || has(input, 'description'))
    out.description = boundedText(input.description, SPORTS_AWARD_DESCRIPTION_MAX, 'description');
  if (creating || (has(input, 'whoCanVote') && input.whoCanVote != null)) {
    const audience = input.whoCanVote ?? 'SIGNED_IN';
    if (!(VOTE_AUDIENCE_KEYS as readonly string[]).includes(audience))
      throw new RangeError('Choose who can vote: signed-in users or anyone.');
    out.whoCanVote = audience;
  }
  if (has(input, 'isOpen') && input.isOpen != null) out.isOpen = input.isOpen === true;
  return out;
}

/** The award as the meet's answer gives it, with its counts as they are now. */
function categoryAnswer(storage: Storage, meetId: string, id: string, viewerId: string) {
  const meet = storage.getRecord(SPORTS_MEETS, meetId)!;
  return meetAnswer(storage, meet, viewerId).voteCategories.find((c) => c.id === id)!;
}

function createSportsVoteCategory(_: unknown, args: { meetId: string; input: VoteCategoryInput }, ctx: Context) {
  const { identity, meet } = operatorMeet(ctx, args.meetId, true);
  const { storage } = ctx.services;
  const fields = checkedChanges((input) => categoryChanges(input as VoteCategoryInput, true), { ...args.input });
  const saved = storage.transaction(() => {
    const order = partsOf(storage, SPORTS_VOTE_CATEGORIES, meet).length + 1;
    return storage.saveDocument(SPORTS_VOTE_CATEGORIES, newId(), identity.schoolId, {
      isOpen: true,
      ...fields,
      meetId: meet.id,
      order,
    });
  });
  announceMeetChange(storage, meet.id, 'AWARDS');
  return categoryAnswer(storage, meet.id, saved.id, identity.userId);
}

function updateSportsVoteCategory(_: unknown, args: { id: string; input: VoteCategoryInput }, ctx: Context) {
  const { identity, meet, record } = operatorPart(ctx, SPORTS_VOTE_CATEGORIES, args.id, AWARD_MISSING, true);
  const { storage } = ctx.services;
  const fields = checkedChanges((input) => categoryChanges(input as VoteCategoryInput, false), { ...args.input });
  storage.saveDocument(SPORTS_VOTE_CATEGORIES, record.id, identity.schoolId, { ...record.data, ...fields });
  announceMeetChange(storage, meet.id, 'AWARDS');
  return categoryAnswer(storage, meet.id, record.id, identity.userId);
}

function deleteSportsVoteCategory(_: unknown, args: { id: string }, ctx: Context) {
  const { meet, record } = operatorPart(ctx, SPORTS_VOTE_CATEGORIES, args.id, AWARD_MISSING, true);
  const { storage } = ctx.services;
  storage.transaction(() =>
    removeAll(storage, [
      record,
      ...partsOf(storage, SPORTS_VOTES, meet).filter((v) => v.data.categoryId === record.id),
    ]),
  );
  announceMeetChange(storage, meet.id, 'AWARDS');
  return true;
}

export const sportsVoteCategoryResolvers = {
  Mutation: { createSportsVoteCategory, updateSportsVoteCategory, deleteSportsVoteCategory },
};

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * Records one vote `{ categoryId, houseId, voterId? }` for a house award, as the school's apps and
 * website would: refused unless the meet is published, the award open and the house one of the
 * meet's. A voter who voted before changes their vote; a vote without a voter (a website visitor)
 * always adds one. Answers the award's new total, or why nothing was recorded.
 */
export function castSportsVote(storage: Storage, body: unknown): { totalVotes: number } | { error: string } {
  if (!isObject(body) || typeof body.categoryId !== 'string' || typeof body.houseId !== 'string')
    return { error: 'Send { categoryId, houseId }.' };
  const category = storage.getRecord(SPORTS_VOTE_CATEGORIES, body.categoryId);
  const meet = category && !category.deleted ? storage.getRecord(SPORTS_MEETS, String(category.data.meetId)) : null;
  if (!category || !meet || meet.deleted) return { error: 'That award is not open for votes.' };
  if (meet.data.isPublished !== true) return { error: 'Voting opens once the meet is published.' };
  if (category.data.isOpen !== true) return { error: 'Voting for this award is closed.' };
  if (!meetHouseIds(meet).includes(body.houseId)) return { error: 'That house is not in this meet.' };
  const voterId = typeof body.voterId === 'string' && body.voterId ? body.voterId : null;
  const total = storage.transaction(() => {
    const votes = partsOf(storage, SPORTS_VOTES, meet).filter((v) => v.data.categoryId === category.id);
    const earlier = voterId ? votes.find((v) => v.data.voterId === voterId) : undefined;
    storage.saveDocument(SPORTS_VOTES, earlier?.id ?? newId(), meet.schoolId!, {
      meetId: meet.id,
      categoryId: category.id,
      houseId: body.houseId,
      voterId,
    });
    return votes.length + (earlier ? 0 : 1);
  });
  announceMeetChange(storage, meet.id, 'VOTES');
  return { totalVotes: total };
}
