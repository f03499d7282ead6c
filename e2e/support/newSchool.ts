// New school accounts for the journeys through sign-up and the set-up wizard: through the page, or
// made over the stand-in's API with some set-up steps already done.
import type { Page } from 'playwright-core';
import type { SchoolRig } from './schoolRig';

/** Signs a new school account up on the administrator's sign-in page; lands on the e-mail check. */
export async function signUpSchool(rig: SchoolRig, page: Page, email: string, password: string): Promise<void> {
  await page.goto(`${rig.host.origin}/login/admin`);
  await page.getByRole('button', { name: 'Sign up' }).click();
  await page.fill('#signin-email', email);
  await page.fill('#signin-password', password);
  await page.locator('form[aria-label="Admin Sign Up"] button[type="submit"]').click();
  await page.waitForURL(`${rig.host.origin}/verify-email`);
}

export async function signInAdmin(rig: SchoolRig, page: Page, email: string, password: string): Promise<void> {
  await page.goto(`${rig.host.origin}/login/admin`);
  await page.fill('#signin-email', email);
  await page.fill('#signin-password', password);
  await page.getByRole('button', { name: 'Sign in' }).click();
}

/** One set-up step run over the API for the school `id`. */
export type SetupStepCall = (rig: SchoolRig, id: string, token: string) => Promise<unknown>;

/** A verified, named school made over the stand-in's API, with the given steps already done. */
export async function schoolWithSteps(
  rig: SchoolRig,
  email: string,
  password: string,
  steps: SetupStepCall[],
): Promise<string> {
  const { signup } = await rig.graphql(
    'mutation ($email: String!, $password: String!) { signup(email: $email, password: $password) { token admin { id } } }',
    { email, password },
  );
  const { token } = signup;
  const id = signup.admin.id as string;
  const codes = await rig.mailedCodes(email);
  await rig.graphql(
    'mutation ($id: ID!, $code: String!) { verifySignupEmail(id: $id, code: $code) { id } }',
    { id, code: codes.at(-1) },
    token,
  );
  await rig.graphql(
    'mutation ($input: InfoUpdate!) { infoUpdate(input: $input) { id } }',
    { input: { id, name: 'Riverside College' } },
    token,
  );
  for (const step of steps) await step(rig, id, token);
  return id;
}

export const basicStep: SetupStepCall = (rig, id, token) =>
  rig.graphql(
    'mutation ($input: BasicSetup!) { basicSetup(input: $input) { id } }',
    {
      input: {
        id,
        phone: '08012345678',
        address: { street: '4 Marina Road', city: 'Lagos', state: 'Lagos', country: 'Nigeria' },
        branding: {
          themeColor: '#336699',
          logo: 'https://example.invalid/logo.png',
          banner: 'https://example.invalid/banner.png',
          stamp: '',
        },
      },
    },
    token,
  );
