/**
 * The assets area's facilities: creating one and changing its profile, its detail page, and the
 * push rule that holds an offline-made or offline-changed facility to the same rules; its
 * equipment lives in `equipment.ts`. All for the
 * administrator alone; the school is always the token's.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { PushRule } from '../../sync/pushRules.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { equipmentModule } from './equipment.js';
import { facilityDetail, facilityDetailTypeDefs } from './facilityDetail.js';
import {
  FACILITIES,
  FACILITY_WRITABLE,
  duplicateNameProblem,
  facilityChanges,
  facilityProfile,
} from './facilityRecords.js';

const PROFILE_FIELDS = `description: String, type: String, capacity: Int, location: String, group: String,
  status: String, shared: Boolean, isAvailable: Boolean, features: [String!], images: [String!]`;

const typeDefs = `
${facilityDetailTypeDefs}
${equipmentModule.typeDefs}
type FacilityProfile {
  id: ID!, name: String!, description: String, type: String, capacity: Int, location: String, group: String,
  status: String!, isAvailable: Boolean!, shared: Boolean!, features: [String!]!, images: [String!]!
}
"The school is taken from the sign-in; a school named here is not used."
input CreateFacilityInput { school: ID, name: String!, ${PROFILE_FIELDS} }
"Only the fields sent change."
input UpdateFacilityInput { id: ID!, name: String, ${PROFILE_FIELDS} }
extend type Query {
  facility(id: ID!): FacilityDetail!
}
extend type Mutation {
  createFacility(input: CreateFacilityInput!): FacilityProfile!
  updateFacility(input: UpdateFacilityInput!): FacilityProfile!
}
`;

type Data = Record<string, unknown>;

const administrator = (ctx: Context) => requireIdentity(ctx, ['admin']);

/** The writable changes of an input, a refusal of the user's input told as it is. */
function changesOf(input: Data): Data {
  try {
    return facilityChanges(input);
  } catch (err) {
    if (err instanceof RangeError) throw badInput(err.message);
    throw err;
  }
}

function ownFacility(ctx: Context, schoolId: string, id: string) {
  const facility = ctx.services.storage.getRecord(FACILITIES, id);
  if (!facility || facility.deleted || facility.schoolId !== schoolId) throw notFound('Facility not found.');
  return facility;
}

function refuseDuplicate(ctx: Context, schoolId: string, name: unknown, selfId: string | null) {
  if (typeof name !== 'string') return;
  const problem = duplicateNameProblem(ctx.services.storage, schoolId, name, selfId);
  if (problem) throw coded('CONFLICT', problem);
}

function createFacility(_: unknown, { input }: { input: Data }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { school: _ignored, ...fields } = input;
  const values = changesOf(fields);
  return ctx.services.storage.transaction(() => {
    refuseDuplicate(ctx, schoolId, values.name, null);
    const saved = saveDocument(ctx.services, {
      collection: FACILITIES,
      schoolId,
      data: {
        status: 'AVAILABLE',
        isAvailable: true,
        shared: false,
        features: [],
        images: [],
        ...values,
        schoolId,
        school: { id: schoolId },
      },
    });
    return facilityProfile(saved);
  });
}

function updateFacility(_: unknown, { input }: { input: Data & { id: string } }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const { id, ...fields } = input;
  const values = changesOf(fields);
  return ctx.services.storage.transaction(() => {
    const stored = ownFacility(ctx, schoolId, id);
    refuseDuplicate(ctx, schoolId, values.name, stored.id);
    const saved = saveDocument(ctx.services, {
      collection: FACILITIES,
      schoolId,
      id: stored.id,
      data: { ...stored.data, ...values },
    });
    return facilityProfile(saved);
  });
}

function facility(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const stored = ownFacility(ctx, schoolId, id);
  return facilityDetail(ctx.services.storage, schoolId, stored, new Date().toISOString().slice(0, 10));
}

/**
 * A pushed facility: the administrator's fields only, checked as the operations check them; the
 * school, the weekly availability and the fixed bookings stay the server's whatever the push says.
 */
const facilityPushRule: PushRule = {
  schoolFromToken: true,
  validate: ({ identity, operation, data, stored, record, storage }) => {
    if (identity.role !== 'admin') return 'Only the administrator keeps facilities.';
    if (operation === 'delete') return null;
    let values: Data;
    try {
      values = facilityChanges(
        Object.fromEntries(
          Object.entries(data).filter(([field]) => (FACILITY_WRITABLE as readonly string[]).includes(field)),
        ),
      );
    } catch (err) {
      if (err instanceof RangeError) return err.message;
      throw err;
    }
    const name = values.name ?? stored?.data.name;
    if (typeof name !== 'string' || !name.trim()) return 'Facility name is required.';
    const duplicate = duplicateNameProblem(storage, identity.schoolId, name, stored?.id ?? null);
    if (duplicate) return duplicate;
    // The stored record is rebuilt from what the server keeps and the administrator's fields.
    const kept: Data = stored ? { ...stored.data } : { status: 'AVAILABLE', isAvailable: true, shared: false };
    for (const field of Object.keys(record)) delete record[field];
    Object.assign(record, kept, values, { schoolId: identity.schoolId, school: { id: identity.schoolId } });
    return null;
  },
};

/** Facilities, equipment and maintenance logs of the assets area. */
export function assetsModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { facility, ...equipmentModule.Query },
      Mutation: { createFacility, updateFacility, ...equipmentModule.Mutation },
    },
    // An asset is a name only: the generic checks are all it needs.
    pushRules: { facilities: facilityPushRule, assets: { refs: {} }, ...equipmentModule.pushRules },
  };
}
