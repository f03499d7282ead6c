import {
  CARD_ORIENTATIONS,
  CARD_TEXT_LIMITS,
  presetOf,
  toCardSettingsInput,
  validateCardSettings,
  withCardDefaults,
  type IdCardSettingsInput,
} from '@qen/contract';
import { requireIdentity, type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput } from '../../graphql/errors.js';
import { ID_CARD_SETTINGS } from './idCardSettingsRecord.js';
import { cardResolvers, cardTypeDefs } from './cards.js';

const FIELDS = `preset: String!, widthMm: Float!, heightMm: Float!, orientation: String!, bleedMm: Float!,
  showGuardian: Boolean!, showMedical: Boolean!, showSignature: Boolean!, showReturnNotice: Boolean!,
  validUntil: String!, returnNote: String!`;

const typeDefs = `
"The school's default ID-card design: size, orientation, bleed and what the back shows."
type IdCardSettings { ${FIELDS} }
input IdCardSettingsInput { ${FIELDS} }
extend type Query {
  idCardSettings: IdCardSettings
}
extend type Mutation {
  updateIdCardSettings(input: IdCardSettingsInput!): IdCardSettings
}
`;

/** The school's design as stored, with the defaults filled in. */
export function storedIdCardSettings(ctx: Context, schoolId: string): IdCardSettingsInput {
  return toCardSettingsInput(ctx.services.storage.getRecord(ID_CARD_SETTINGS, schoolId)?.data);
}

function idCardSettings(_: unknown, __: unknown, ctx: Context): IdCardSettingsInput {
  const { schoolId } = requireIdentity(ctx);
  return storedIdCardSettings(ctx, schoolId);
}

/** The first reason the design cannot be stored, or null. */
function problemWith(input: IdCardSettingsInput): string | null {
  if (!presetOf(input.preset)) return 'Choose one of the card sizes.';
  if (!CARD_ORIENTATIONS.includes(input.orientation as never)) return 'Orientation must be LANDSCAPE or PORTRAIT.';
  const sizes = validateCardSettings(input);
  if (sizes) return sizes;
  if (input.validUntil.length > CARD_TEXT_LIMITS.validUntil) {
    return `"Valid until" can be at most ${CARD_TEXT_LIMITS.validUntil} characters.`;
  }
  if (input.returnNote.length > CARD_TEXT_LIMITS.returnNote) {
    return `The return note can be at most ${CARD_TEXT_LIMITS.returnNote} characters.`;
  }
  return null;
}

function updateIdCardSettings(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  // Only the design's own fields are taken; the school is the token's.
  const input = toCardSettingsInput(withCardDefaults(args.input));
  const problem = problemWith(input);
  if (problem) throw badInput(problem);
  ctx.services.storage.saveDocument(ID_CARD_SETTINGS, schoolId, schoolId, { ...input });
  return input;
}

/** The school's default ID-card design, and the card codes of its students and staff. */
export function idCardsModule(): FeatureModule {
  return {
    typeDefs: typeDefs + cardTypeDefs,
    resolvers: {
      Query: { idCardSettings, ...cardResolvers.Query },
      Mutation: { updateIdCardSettings, ...cardResolvers.Mutation },
    },
  };
}
