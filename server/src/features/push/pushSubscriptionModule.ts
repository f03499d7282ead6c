import { requireIdentity, type Context } from '../../graphql/context.js';
import type { TypedFeatureModule } from '../../graphql/feature.js';
import type { PushSubscriptionInput } from '../../graphql/generated/resolvers.js';
import { badInput } from '../../graphql/errors.js';

const typeDefs = `
input PushSubscriptionKeys { p256dh: String, auth: String }
"A browser push subscription in its JSON form."
input PushSubscriptionInput { endpoint: String!, expirationTime: Float, keys: PushSubscriptionKeys }
extend type Mutation { addPushSubscription(sub: PushSubscriptionInput!): SuccessMessage }
`;

/** Keeps the caller's Web Push subscription (one row per user and endpoint). */
function addPushSubscription(ctx: Context, sub: PushSubscriptionInput) {
  const identity = requireIdentity(ctx);
  let url: URL;
  try {
    url = new URL(sub.endpoint);
  } catch {
    throw badInput('The push endpoint is not a web address.');
  }
  if (!['https:', 'http:'].includes(url.protocol) || sub.endpoint.length > 2048)
    throw badInput('The push endpoint is not a web address.');
  ctx.services.storage.db
    .prepare('INSERT OR REPLACE INTO push_subscriptions (user_id, endpoint, data) VALUES (?, ?, ?)')
    .run(identity.userId, sub.endpoint, JSON.stringify(sub));
  return { success: true, message: 'Push notifications are on for this computer.' };
}

export function pushSubscriptionModule(): TypedFeatureModule {
  return {
    typeDefs,
    typed: true,
    resolvers: {
      Mutation: {
        addPushSubscription: (_, a, ctx) => addPushSubscription(ctx, a.sub),
      },
    },
  };
}
