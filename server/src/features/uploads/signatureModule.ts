import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import { badInput, notFound } from '../../graphql/errors.js';
import { PROFILE_COLLECTION } from '../../shared/accounts.js';
import { SIGNATURE_FOLDER } from './uploadRoutes.js';

const typeDefs = `
extend type Query {
  "The address of the caller's signature picture, or null."
  mySignature: String
}
extend type Mutation {
  "Records (or, with null, removes) the caller's signature: a link answered by POST /signature."
  setMySignature(url: String): Boolean
}
`;

/** The administrator's signature is the school's, kept with its branding; staff keep their own. */
function readSignature(data: Record<string, unknown>, identity: Identity): string | null {
  const value =
    identity.role === 'admin' ? (data.branding as Record<string, unknown> | undefined)?.signature : data.signature;
  return typeof value === 'string' && value ? value : null;
}

function withSignature(data: Record<string, unknown>, identity: Identity, url: string | null): Record<string, unknown> {
  if (identity.role === 'admin') return { ...data, branding: { ...(data.branding as object), signature: url } };
  return { ...data, signature: url };
}

/**
 * Whether a link names a signature picture this server stored: its own origin (a look-alike path
 * on another host is not ours), nothing after the path, and a stored file in the signature folder.
 */
function isOwnSignatureLink(ctx: Context, url: string): boolean {
  let link: URL;
  try {
    link = new URL(url);
  } catch {
    return false;
  }
  if (link.origin !== ctx.services.ownOrigin() || link.username || link.password || link.search || link.hash)
    return false;
  return ctx.services.uploads?.has(link.pathname, SIGNATURE_FOLDER) ?? false;
}

function ownRecord(ctx: Context) {
  const identity = requireIdentity(ctx);
  const record = ctx.services.storage.getRecord(PROFILE_COLLECTION[identity.role], identity.userId);
  if (!record || record.deleted) throw notFound('Your account no longer exists.');
  return { identity, record };
}

/**
 * `mySignature` and `setMySignature`: whose signature it is comes from the bearer token alone,
 * and only a picture this server stored through its signature upload can be recorded.
 */
export function signatureModule(): TypedFeatureModule {
  return {
    typeDefs,
    typed: true,
    resolvers: {
      Query: {
        mySignature: (_, __, ctx) => {
          const { identity, record } = ownRecord(ctx);
          return readSignature(record.data, identity);
        },
      },
      Mutation: {
        setMySignature: (_, a, ctx) => {
          const { identity, record } = ownRecord(ctx);
          const url = a.url ? a.url.trim() : null;
          if (url && !isOwnSignatureLink(ctx, url))
            throw badInput('The signature must be a picture uploaded through /signature.');
          const { storage, bus } = ctx.services;
          storage.saveDocument(
            record.collection,
            record.id,
            record.schoolId ?? identity.schoolId,
            withSignature(record.data, identity, url),
          );
          bus.publish({ schoolId: identity.schoolId, collections: [record.collection] });
          return true;
        },
      },
    },
  };
}
